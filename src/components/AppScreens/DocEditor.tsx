import { ReadySignal } from '@/components/App/ReadySignal';
import { DocEditorPage } from '@/components/DocEditor/DocEditorPage';

export interface DocEditorProps {
  onReady(): void;
}

// The stand-alone editor counts as a dashboard route: the loading screen waits for it.
export default function DocEditor({ onReady }: DocEditorProps) {
  return (
    <>
      <DocEditorPage />
      <ReadySignal onReady={onReady} />
    </>
  );
}
