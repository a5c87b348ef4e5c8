import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { fetchAI } from '@/js/services/ai-requests';
import { readAnswerStream } from '@/hooks/ai/read-answer-stream';
import { track } from '@/utils/analytics/tracker';
import type { ActionType } from './ai-constants';
import { answerToBlocks, clearAiMarks } from './answer-blocks';
import { buildAiRequest } from './ai-request';
import type { AiEditor, ToolbarMode } from './types';

interface Run {
  stopped: boolean;
  abort: AbortController;
}

interface LastAsk {
  action: ActionType;
  secondOption?: string;
  selectedText: string;
  answer: string;
}

export interface AiToolState {
  handleAction(action: ActionType, secondOption?: string): void;
  /** Leaves the tool: stops a running answer, drops it, and takes the marking out. */
  close(): void;
  loading: boolean;
  streamingMessage: string;
  setStreamingMessage(text: string): void;
  /** Why there is no answer to use (the service's own words), or null. */
  failure: string | null;
}

/** The text of a refused request: the service's `details.message`, else null. */
async function refusalText(response: Response): Promise<string | null> {
  try {
    const body = (await response.json()) as { details?: { message?: unknown } } | null;
    return typeof body?.details?.message === 'string' ? body.details.message : null;
  } catch {
    return null;
  }
}

/**
 * The AI writing tool of one editor: asks the service with the selection and the document,
 * shows the answer as it streams, and puts it into the document through the editor, so
 * collaborators receive it like any edit.
 */
export function useAiTool({
  editor,
  setToolbar,
  title,
}: {
  editor: AiEditor;
  setToolbar(mode: ToolbarMode): void;
  title?: string;
}): AiToolState {
  const { t } = useTranslation('global');
  const [loading, setLoading] = useState(false);
  const [streamingMessage, setShownAnswer] = useState('');
  const [failure, setFailure] = useState<string | null>(null);
  const current = useRef<Run | null>(null);
  const last = useRef<LastAsk | null>(null);
  // The answer as the actions read it, which must not wait for a render.
  const answerRef = useRef('');
  const setStreamingMessage = useCallback((text: string) => {
    answerRef.current = text;
    setShownAnswer(text);
  }, []);

  const stop = useCallback(() => {
    const run = current.current;
    if (!run) return;
    run.stopped = true;
    run.abort.abort();
    current.current = null;
    setLoading(false);
  }, []);

  useEffect(() => stop, [stop]);

  const close = useCallback(() => {
    stop();
    setStreamingMessage('');
    setFailure(null);
    setToolbar('basic');
    const updates = clearAiMarks(editor.document as never);
    if (updates.length === 0) return;
    try {
      editor.transact(() => {
        for (const { id, content } of updates) editor.updateBlock(id, { content } as never);
      });
    } catch (error) {
      console.error('Taking the AI marking out failed:', error);
    }
  }, [editor, setStreamingMessage, setToolbar, stop]);

  const requestAI = useCallback(
    async (ask: LastAsk) => {
      stop();
      const run: Run = { stopped: false, abort: new AbortController() };
      current.current = run;
      last.current = ask;
      const body = buildAiRequest({ ...ask, blocks: editor.document as unknown[], title });
      track('ai_message_sent', { type: 'doc', action: body.action, message: body.message });
      setLoading(true);
      setStreamingMessage('');
      setFailure(null);
      try {
        const response = await fetchAI(body, run.abort.signal);
        if (run.stopped) return;
        if (!response.ok || !response.body) {
          console.error('The writing tool got no answer:', response.status);
          setFailure((await refusalText(response)) ?? t('aitool.failed', 'The AI could not answer. Please try again.'));
          return;
        }
        const read = await readAnswerStream(response.body, {
          isStopped: () => run.stopped,
          onStatus: () => undefined,
          onAnswer: (answer) => {
            if (!run.stopped) setStreamingMessage(answer);
          },
        });
        if (read.stopped) return;
        if (read.failure !== null) {
          // The service's own line (not configured, broke off): shown, never offered as text.
          setStreamingMessage('');
          setFailure(read.failure);
        }
      } catch (error) {
        if (run.stopped) return;
        console.error('Asking the writing tool failed:', error);
        setFailure(t('aitool.failed', 'The AI could not answer. Please try again.'));
      } finally {
        if (current.current === run) {
          current.current = null;
          setLoading(false);
        }
      }
    },
    [editor, setStreamingMessage, stop, t, title],
  );

  const putAnswer = useCallback(
    (how: 'insert' | 'replace') => {
      stop();
      const blocks = answerToBlocks(editor, answerRef.current);
      try {
        const cursorBlock = editor.getTextCursorPosition().block;
        if (how === 'insert') {
          editor.insertBlocks(blocks as never, cursorBlock, 'after');
        } else {
          const selected = editor.getSelection()?.blocks ?? [cursorBlock];
          editor.replaceBlocks(selected, blocks as never);
        }
      } catch (error) {
        console.error('Putting the answer into the document failed:', error);
      }
      close();
      editor.focus();
    },
    [close, editor, stop],
  );

  const handleAction = useCallback(
    (action: ActionType, secondOption?: string) => {
      switch (action) {
        case 'insert':
        case 'replace':
          return putAnswer(action);
        case 'discard':
          // The panel held the focus; writing goes on where it was.
          close();
          editor.focus();
          return;
        case 'retry':
          if (last.current) void requestAI(last.current);
          return;
        case 'continue':
          void requestAI({ action, selectedText: last.current?.selectedText ?? '', answer: answerRef.current });
          return;
        default:
          void requestAI({ action, secondOption, selectedText: editor.getSelectedText(), answer: '' });
      }
    },
    [close, editor, putAnswer, requestAI],
  );

  return { handleAction, close, loading, streamingMessage, setStreamingMessage, failure };
}
