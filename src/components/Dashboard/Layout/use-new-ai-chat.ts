import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { useMutation } from '@apollo/client/react';
import { GET_AI_CONVERSATIONS, SET_AI_CONVERSATION } from '@/js/queries';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { settleMutation } from '@/utils/apollo/settle-mutation';

interface AiConversation {
  __typename?: 'ConversationAi';
  id: string;
  name?: string | null;
  type?: string | null;
  createdAt?: string | null;
  lastMessage?: string | null;
}

/** Starts a basic AI conversation and opens it once the service has given it an id. */
export function useNewAiChat() {
  const navigate = useNavigate();
  const [mutate] = useMutation<{ setAiConversation: AiConversation | null }>(SET_AI_CONVERSATION);
  return useCallback(async () => {
    const pending = mutate({
      variables: { type: 'basic' },
      optimisticResponse: {
        setAiConversation: {
          __typename: 'ConversationAi',
          id: generateCuid(),
          name: null,
          type: 'basic',
          createdAt: new Date().toISOString(),
          lastMessage: null,
        },
      },
      update: (cache, { data }) => {
        const created = data?.setAiConversation;
        if (!created) return;
        cache.updateQuery<{ getAiConversations: AiConversation[] | null }>({ query: GET_AI_CONVERSATIONS }, (list) =>
          list
            ? { getAiConversations: [created, ...(list.getAiConversations ?? []).filter((c) => c.id !== created.id)] }
            : undefined,
        );
      },
    });
    const data = await settleMutation(pending, 'Starting an AI conversation failed:');
    const id = data?.setAiConversation?.id;
    if (id) navigate(`/chats/${id}`);
  }, [mutate, navigate]);
}
