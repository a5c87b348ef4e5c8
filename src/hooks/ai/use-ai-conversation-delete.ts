import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { DEL_AI_CONVERSATION } from '@/js/queries';
import type { ConversationAi } from '@/js/types';
import { removeAiConversationFromCache } from '@/utils/cache-utils/remove';
import { settleMutation } from '@/utils/apollo/settle-mutation';

/** Deletes an AI conversation at once; it leaves every cached list. */
export function useAiConversationDelete() {
  const [mutate, { loading }] = useMutation<{ delAiConversation: ConversationAi | null }>(DEL_AI_CONVERSATION);
  const deleteAiConversation = useCallback(
    (options: { variables: { id: string } }) =>
      settleMutation(
        mutate({
          ...options,
          update: (cache, { data }) => removeAiConversationFromCache(cache, data?.delAiConversation?.id ?? options.variables.id),
        }),
        'Deleting an AI conversation failed:',
      ),
    [mutate],
  );
  return { deleteAiConversation, deletingConversation: loading };
}
