import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { useMutation } from '@apollo/client/react';
import { GET_AI_CONVERSATIONS, SET_AI_CONVERSATION } from '@/js/queries';
import type { ConversationAi } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useParams } from '@/hooks/use-params-wrapper';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import type { AiConversationsData } from './ai-records';

export interface CreateConversationOptions {
  variables: { type: string };
  /** Opens the conversation full screen even outside the chat screens. */
  forceFullScreen?: boolean;
}

/** Starts an AI conversation and opens it: full screen on the AI screens, else in the slide-bar. */
export function useAiConversationsCreate() {
  const navigate = useNavigate();
  const { category } = useParams();
  const [mutate, { loading }] = useMutation<{ setAiConversation: ConversationAi | null }>(SET_AI_CONVERSATION);
  const setAiConversation = useCallback(
    async ({ variables, forceFullScreen }: CreateConversationOptions) => {
      const data = await settleMutation(
        mutate({
          variables,
          update: (cache, { data: answer }) => {
            const created = answer?.setAiConversation;
            if (!created) return;
            cache.updateQuery<AiConversationsData>({ query: GET_AI_CONVERSATIONS }, (list) =>
              list
                ? { getAiConversations: [created, ...(list.getAiConversations ?? []).filter((c) => c.id !== created.id)] }
                : undefined,
            );
          },
        }),
        'Starting an AI conversation failed:',
      );
      const created = data?.setAiConversation;
      if (!created) return null;
      if (variables.type === 'basic') {
        if (forceFullScreen || category === 'ai') navigate(`/chats/${created.id}?type=ai`);
        else useDashboardStore.getState().setChat(created.id);
      }
      return created;
    },
    [mutate, navigate, category],
  );
  return { setAiConversation, creatingConversation: loading };
}
