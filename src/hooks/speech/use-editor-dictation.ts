import { useCallback, useEffect, useRef } from 'react';
import { insertSpeechSegmentIntoEditor, type SpeechEditor } from './insert-segment';
import { useSpeechToText } from './use-speech-to-text';

export interface DictationTarget {
  editor: SpeechEditor;
  /** The block the first segment of a recording goes after (or into, when blank). */
  firstReferenceId(): string | undefined;
  focus(): void;
}

/**
 * Dictation into a block editor: each final segment becomes its own paragraph after the one
 * before it, the first after `firstReferenceId`; the end of a transcript forgets that block
 * and gives the editor the focus back.
 */
export function useEditorDictation(target: () => DictationTarget | null) {
  const lastInserted = useRef<string | null>(null);
  const targetRef = useRef(target);
  useEffect(() => {
    targetRef.current = target;
  }, [target]);

  const speech = useSpeechToText({
    onSegmentComplete: (segment) => {
      const current = targetRef.current();
      if (!current) return;
      insertSpeechSegmentIntoEditor({
        editor: current.editor,
        segment,
        afterBlockId: lastInserted.current ?? current.firstReferenceId(),
        lastInsertedBlockIdRef: lastInserted,
      });
    },
    onTranscriptComplete: () => {
      lastInserted.current = null;
      targetRef.current()?.focus();
    },
  });

  const { startRecording } = speech;
  const start = useCallback(() => {
    lastInserted.current = null;
    void startRecording();
  }, [startRecording]);

  return { ...speech, start };
}
