import { Dialog } from '@/tessera';
import { config } from '@/utils/startup/config';

/** Figma's embed page for a link clicked in a chat. */
export function figmaEmbedAddress(link: string, host: string = config.figmaEmbedHost): string {
  return `https://www.figma.com/embed?embed_host=${encodeURIComponent(host)}&url=${encodeURIComponent(link)}`;
}

export default function Embeded({ link, onClose }: { link: string; onClose(): void }) {
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <Dialog.Content variant="dark" className="bl-figma-dialog" data-testid="figma-dialog">
        <Dialog.Title>Figma</Dialog.Title>
        <iframe title="Figma" src={figmaEmbedAddress(link)} allowFullScreen style={{ border: 0, width: '100%', flex: 1 }} />
      </Dialog.Content>
    </Dialog>
  );
}
