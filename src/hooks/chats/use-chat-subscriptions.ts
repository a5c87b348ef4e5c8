import { useEffect, useRef } from 'react';
import { useApolloClient, useSubscription } from '@apollo/client/react';
import type { ApolloClient } from '@apollo/client';
import { useTranslation } from 'react-i18next';
import { GET_MESSAGES, SUB_MESSAGE, SUB_PRIVAT, SUB_REACTION } from '@/js/queries';
import type { Message, Privat, Reaction } from '@/js/types';
import { sound } from '@/js/sounds/sound';
import { useSpaceData } from '@/hooks/spaces';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useDashboardStore } from '@/components/stores';
import { resolveMessageChat, updateMessageCache, updatePrivatCache, updateReactionCache } from '@/utils/cache-utils';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { bodyToPlainText } from './block-text';
import { authorName, chatIdOf, planMessageEvent } from './message-event';
import { olderPagesOf } from './older-pages';
import { useUnreadRecount } from './use-unread-recount';

/** A live message stays on screen this long: people come back to it. */
export const MESSAGE_TOAST_MS = 50_000;

/** Whether the chat's newest list or an older page held on screen has it (a live edit, not news). */
function heldInChat(client: ApolloClient, message: Message): boolean {
  const chat = resolveMessageChat(message as never);
  if (!chat) return false;
  try {
    const held = client.readQuery<{ getMessages: Array<{ id: string }> | null }>({
      query: GET_MESSAGES,
      variables: { [chat.kind]: chat.id },
    });
    if (held?.getMessages?.some((m) => m?.id === message.id)) return true;
    return olderPagesOf({ [chat.kind]: chat.id }).messages.some((m) => m.id === message.id);
  } catch {
    return false;
  }
}

/** Live messages, private chats and reactions of the user's chats, filed into the cache. */
export function useChatSubscriptions(): void {
  const client = useApolloClient();
  const { t } = useTranslation('global');
  const { userId } = useCurrentUser();
  const { usersMap } = useUsers();
  const { resolveProject } = useSpaceData();
  const setChat = useDashboardStore((state) => state.setChat);
  // Handlers run outside render: they read the latest of these from here.
  const latest = useRef({ usersMap, resolveProject, userId, t, setChat });
  useEffect(() => {
    latest.current = { usersMap, resolveProject, userId, t, setChat };
  });
  const recount = useUnreadRecount();

  useSubscription<{ subMessage: Message | null }>(SUB_MESSAGE, {
    skip: !userId,
    onData: ({ data }) => {
      const event = data.data?.subMessage;
      if (!event?.author) return;
      const now = latest.current;
      const author = now.usersMap.get(event.author.id) ?? event.author;
      const project = (event.project && now.resolveProject(event.project)) || event.project;
      const message = { ...event, author, project } as Message;
      const plan = planMessageEvent(message, now.userId, heldInChat(client, message));
      updateMessageCache(client, message as never, null, plan.recount ? now.userId : null);
      if (!plan.announce) return;
      sound('message');
      const chatId = chatIdOf(message);
      dispatchToast({
        variant: 'info',
        title: `${authorName(message, author)}: `,
        description: bodyToPlainText(message.body),
        duration: MESSAGE_TOAST_MS,
        action: chatId ? { text: now.t('general.open', 'Open'), onClick: () => now.setChat(chatId) } : undefined,
      });
      recount();
    },
  });

  useSubscription<{ subPrivat: Privat | null }>(SUB_PRIVAT, {
    skip: !userId,
    onData: ({ data }) => {
      const privat = data.data?.subPrivat;
      if (!privat) return;
      if (!privat.id || !privat.name) {
        console.warn('[SUB_PRIVAT] Received malformed data, skipping cache update:', privat);
        return;
      }
      updatePrivatCache(client, privat as never);
      recount();
    },
  });

  useSubscription<{ subReaction: Reaction | null }>(SUB_REACTION, {
    skip: !userId,
    onData: ({ data }) => {
      if (data.data?.subReaction) updateReactionCache(client, data.data.subReaction as never);
    },
  });
}
