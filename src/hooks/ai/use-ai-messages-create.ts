import { useCallback, useMemo } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { GET_AI_MESSAGES, SET_AI_MESSAGE } from '@/js/queries';
import { ObjectId } from '@/js/utils';
import type { MessageAi } from '@/js/types';
import { updateMessageAICache } from '@/utils/cache-utils/messages';
import { PREVIEW_ID, type AiMessagesData } from './ai-records';

const withoutPreview = (list: AiMessagesData | null) => (list?.getAiMessages ?? []).filter((m) => m.id !== PREVIEW_ID);

export interface AiMessageVariables {
  aiconversation: string;
  body: string;
  type: 'user' | 'ai';
}

/** Stores questions and answers of one conversation, and keeps the streaming answer's preview entry. */
export function useAiMessagesCreate(chatId: string) {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation<{ setAiMessage: MessageAi | null }>(SET_AI_MESSAGE);

  const setAiMessage = useCallback(
    (options: { variables: AiMessageVariables }) =>
      mutate({
        ...options,
        optimisticResponse: {
          setAiMessage: {
            __typename: 'MessageAi',
            id: ObjectId(),
            body: options.variables.body,
            type: options.variables.type,
            createdAt: new Date().toISOString(),
          },
        },
        update: (cache, { data }) =>
          updateMessageAICache(cache, data?.setAiMessage ? { ...data.setAiMessage } : null, options.variables.aiconversation),
      }),
    [mutate],
  );

  const query = useMemo(() => ({ query: GET_AI_MESSAGES, variables: { aiconversation: chatId } }), [chatId]);

  const setPreviewMessage = useCallback(
    (text: string) => {
      const preview: MessageAi = {
        __typename: 'MessageAi',
        id: PREVIEW_ID,
        body: text,
        type: 'ai',
        createdAt: new Date().toISOString(),
      };
      client.cache.updateQuery<AiMessagesData>(query, (list) => ({ getAiMessages: [preview, ...withoutPreview(list)] }));
    },
    [client, query],
  );
  const updatePreviewMessage = useCallback(
    (text: string) => {
      const id = client.cache.identify({ __typename: 'MessageAi', id: PREVIEW_ID });
      if (id) client.cache.modify({ id, fields: { body: () => text } });
    },
    [client],
  );
  const clearPreviewMessage = useCallback(() => {
    client.cache.updateQuery<AiMessagesData>(query, (list) => (list ? { getAiMessages: withoutPreview(list) } : list));
    client.cache.evict({ id: client.cache.identify({ __typename: 'MessageAi', id: PREVIEW_ID }) });
    client.cache.gc();
  }, [client, query]);

  return { setAiMessage, creatingMessage: loading, setPreviewMessage, updatePreviewMessage, clearPreviewMessage };
}
