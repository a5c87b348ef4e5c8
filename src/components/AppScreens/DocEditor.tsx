import { ReadySignal } from '@/components/App/ReadySignal';
import { ScreenPlaceholder } from './ScreenPlaceholder';

export interface DocEditorProps {
  onReady(): void;
}

// The stand-alone editor counts as a dashboard route: the loading screen waits for it.
export default function DocEditor({ onReady }: DocEditorProps) {
  return (
    <>
      <ScreenPlaceholder screen="doc-editor" titleKey="screens.docEditor" fallback="Document editor" />
      <ReadySignal onReady={onReady} />
    </>
  );
}
