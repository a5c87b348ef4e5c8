import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { SET_MESSAGE } from '@/js/queries';
import { mapChatType, type ChatItemType, type Message } from '@/js/types';
import { useCurrentUser } from '@/hooks/users';
import { findItemInCache, updateMessageCache } from '@/utils/cache-utils';
import type { MessageBlock, MessageEntity } from './block-text';

/** A block document of plain paragraphs, one per line of the text: older plain bodies in the editor. */
export function paragraphsOf(text: string): MessageBlock[] {
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  return lines.map((line, i) => ({
    id: `p${i}`,
    type: 'paragraph',
    props: {},
    content: line ? [{ type: 'text', text: line, styles: {} }] : [],
    children: [],
  }));
}

/** Entities as the service returns them, for the message that shows before its answer. */
export function optimisticEntities(entities: readonly MessageEntity[], messageId: string) {
  return entities.map((entity, i) => ({ __typename: 'Entity' as const, id: `${messageId}-e${i}`, ...entity }));
}

/** A composed message: its block JSON body and the mentions in it. */
export interface ComposedMessage {
  body: string;
  entities: MessageEntity[];
}

/**
 * Sends a text message into a chat, or as a reply into the thread of `parent`; it shows at once
 * and the service's answer replaces it.
 */
export function useMessageCreate(chat: Pick<ChatItemType, 'id' | 'type'>) {
  const client = useApolloClient();
  const { userId } = useCurrentUser();
  const [mutate] = useMutation<{ setMessage: Message }>(SET_MESSAGE);
  const sendMessage = useCallback(
    ({ body, entities }: ComposedMessage, parent?: Pick<Message, 'id' | 'body' | 'author'> | null) => {
      const argument = mapChatType(chat.type);
      if (argument === 'ai') return;
      const id = `temp-${Date.now()}`;
      const ref = (typename: string) => ({ __typename: typename, id: chat.id });
      const task = argument === 'task' ? findItemInCache(client, chat.id, 'Task') : undefined;
      const optimistic = {
        __typename: 'Message' as const,
        id,
        body,
        type: 'text',
        author: { __typename: 'User', id: userId ?? '' },
        file: null,
        createdAt: new Date().toISOString(),
        privat: argument === 'privat' ? ref('Privat') : null,
        project: argument === 'project' ? ref('Project') : null,
        task:
          argument === 'task'
            ? { ...ref('Task'), logo: task?.logo ?? null, name: task?.name ?? '', color: task?.color ?? null }
            : null,
        meetingroom: argument === 'meetingroom' ? ref('Meetingroom') : null,
        entities: optimisticEntities(entities, id),
        reactions: [],
        // The reply's parent as the service returns it, so the optimistic reply lands in its thread.
        parent: parent
          ? {
              __typename: 'Message',
              id: parent.id,
              body: parent.body ?? null,
              author: parent.author?.id ? { __typename: 'User', id: parent.author.id } : null,
            }
          : null,
        replies: [],
      };
      return mutate({
        variables: { body, type: 'text', [argument]: chat.id, entities, parentId: parent?.id },
        optimisticResponse: { setMessage: optimistic as unknown as Message },
        update: (cache, { data }) => updateMessageCache(cache, data?.setMessage as never, { [argument]: chat.id }),
      }).catch((error: unknown) => console.warn('Could not send the message:', error));
    },
    [chat.id, chat.type, client, mutate, userId],
  );
  return { sendMessage };
}
