import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { fetchBrain } from '@/js/services/ai-requests';
import { useChatStore } from '@/components/stores';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { readAnswerStream } from './read-answer-stream';
import { useAiMessagesCreate } from './use-ai-messages-create';

interface Run {
  stopped: boolean;
}

/**
 * Asks the assistant in one conversation: the question is stored, the answer streams into the
 * preview entry with the service's status, and the whole answer is stored when the body ends.
 */
export function useAiStream(chatId: string) {
  const { t } = useTranslation('global');
  const { setAiMessage, setPreviewMessage, updatePreviewMessage, clearPreviewMessage } = useAiMessagesCreate(chatId);
  const setLoadingStatus = useChatStore((state) => state.setLoadingStatus);
  const [loading, setLoading] = useState(false);
  const current = useRef<Run | null>(null);

  const requestAI = useCallback(
    async (message: string, onEnd: () => void = () => undefined, action?: string) => {
      if (current.current) current.current.stopped = true;
      const run: Run = { stopped: false };
      current.current = run;
      setLoading(true);
      let previewShown = false;
      try {
        await setAiMessage({ variables: { aiconversation: chatId, body: message, type: 'user' } });
        const response = await fetchBrain({ action, message, conversation: chatId });
        if (!response.ok || !response.body) {
          console.error('The assistant did not answer:', response.status);
          return;
        }
        setPreviewMessage('');
        previewShown = true;
        const read = await readAnswerStream(response.body, {
          isStopped: () => run.stopped,
          onStatus: (status) => {
            if (!run.stopped) setLoadingStatus(status);
          },
          onAnswer: updatePreviewMessage,
        });
        if (read.stopped) return;
        clearPreviewMessage();
        previewShown = false;
        if (read.failure !== null) {
          // The service ended the answer early: nothing of it is kept.
          dispatchToast({
            variant: 'error',
            title: t('ai_assistant.answer_failed', 'The answer broke off'),
            description: read.failure,
          });
          return;
        }
        if (read.answer.trim()) await setAiMessage({ variables: { aiconversation: chatId, body: read.answer, type: 'ai' } });
      } catch (error) {
        console.error('Asking the assistant failed:', error);
      } finally {
        if (previewShown) clearPreviewMessage();
        if (current.current === run) {
          current.current = null;
          setLoading(false);
          setLoadingStatus(null);
        }
        onEnd();
      }
    },
    [chatId, setAiMessage, setPreviewMessage, updatePreviewMessage, clearPreviewMessage, setLoadingStatus, t],
  );

  return { requestAI, loading };
}
