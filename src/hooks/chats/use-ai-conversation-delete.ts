import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { DEL_AI_CONVERSATION } from '@/js/queries';
import { settleMutation } from '@/utils/apollo/settle-mutation';

/** Deletes an AI conversation; the chat lists drop it with its cached record. */
export function useAiConversationDelete(): (id: string) => Promise<unknown> {
  const [mutate] = useMutation(DEL_AI_CONVERSATION);
  return useCallback(
    (id: string) =>
      settleMutation(
        mutate({
          variables: { id },
          update: (cache) => {
            cache.evict({ id: cache.identify({ __typename: 'ConversationAi', id }) });
            cache.gc();
          },
        }),
        'Deleting the conversation failed:',
      ),
    [mutate],
  );
}
