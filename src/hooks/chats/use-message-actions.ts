import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { DEL_MESSAGE, DEL_REACTION, EDI_MESSAGE, SET_REACTION } from '@/js/queries';
import type { Message, Reaction } from '@/js/types';
import { useCurrentUser } from '@/hooks/users';
import { optimisticEntities, type ComposedMessage } from './use-message-create';
import { removeItemFromCache, removeReactionCache, updateReactionCache } from '@/utils/cache-utils';

/**
 * What a reader does to a message: react (one reaction per emoji, a second click takes it
 * back), and, for the author, edit and delete. Each shows at once; the service's answer follows.
 */
export function useMessageActions() {
  const client = useApolloClient();
  const { userId } = useCurrentUser();
  const [setReaction] = useMutation<{ setReaction: Reaction }>(SET_REACTION);
  const [delReaction] = useMutation<{ delReaction: Pick<Reaction, 'id'> }>(DEL_REACTION);
  const [ediMessage] = useMutation<{ ediMessage: Message }>(EDI_MESSAGE);
  const [delMessage] = useMutation<{ delMessage: Message }>(DEL_MESSAGE);
  const fail = (what: string) => (error: unknown) => console.warn(`Could not ${what}:`, error);

  const toggleReaction = useCallback(
    (message: Message, emoji: string) => {
      const mine = message.reactions?.find((r) => r.emoji === emoji && r.user?.id === userId);
      if (mine) {
        removeReactionCache(client, mine.id);
        void delReaction({ variables: { id: mine.id } }).catch(fail('take the reaction back'));
        return;
      }
      void setReaction({
        variables: { messageId: message.id, emoji },
        optimisticResponse: {
          setReaction: {
            __typename: 'Reaction',
            id: `temp-${Date.now()}`,
            emoji,
            user: { __typename: 'User', id: userId ?? '' },
          } as Reaction,
        },
        update: (cache, { data }) =>
          updateReactionCache(cache, data?.setReaction ? ({ ...data.setReaction, message: { id: message.id } } as never) : null),
      }).catch(fail('react'));
    },
    [client, delReaction, setReaction, userId],
  );

  const editMessage = useCallback(
    // The service reads the mentions again from the new body; the provisional copy carries them
    // so the edited message shows its badges at once.
    (message: Message, { body, entities }: ComposedMessage) =>
      ediMessage({
        variables: { id: message.id, body },
        optimisticResponse: {
          ediMessage: { ...message, body, entities: optimisticEntities(entities, message.id) } as unknown as Message,
        },
      }).catch(fail('edit the message')),
    [ediMessage],
  );

  const deleteMessage = useCallback(
    (message: Message) => {
      removeItemFromCache(client.cache, message.id, 'getMessages', 'Message');
      void delMessage({ variables: { id: message.id } }).catch(fail('delete the message'));
    },
    [client, delMessage],
  );

  return { toggleReaction, editMessage, deleteMessage };
}
