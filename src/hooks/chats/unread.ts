import type { ApolloClient } from '@apollo/client';
import { GET_NOTIFICATIONS, GET_PRIVATS, GET_PROJECTS } from '@/js/queries';

interface ChatTimes {
  id: string;
  lastMessage?: string | null;
  updated?: string | null;
  isPersonal?: boolean | null;
}

interface HeldNotification {
  read?: boolean | null;
}

/** Whether a chat has news its reader has not seen: written after they last looked. */
export function hasNews(chat: ChatTimes): boolean {
  return !!chat.lastMessage && !!chat.updated && chat.lastMessage > chat.updated;
}

/**
 * The total unread figure: private chats and shared spaces with news (once each, however many
 * messages), except the chat on screen, plus held notifications not yet read.
 */
export function countUnread(
  privats: readonly ChatTimes[],
  spaces: readonly ChatTimes[],
  notifications: readonly HeldNotification[],
  activeChatId?: string | null,
): number {
  const candidates = [...privats, ...spaces.filter((s) => !s.isPersonal)];
  const chats = candidates.filter((chat) => chat.id !== activeChatId && hasNews(chat)).length;
  return chats + notifications.filter((n) => n.read === false).length;
}

/** The notifications list the notification panel keeps: its first page of 20 and what follows. */
export const NOTIFICATION_LIST_VARIABLES = { first: 20 } as const;

/** The total unread figure from the cache alone; 0 when the cache cannot answer. */
export function calculateUnreadCounts(client: ApolloClient, activeChatId?: string | null): number {
  try {
    const privats = client.readQuery<{ getPrivats: ChatTimes[] | null }>({ query: GET_PRIVATS });
    const spaces = client.readQuery<{ getProjects: ChatTimes[] | null }>({ query: GET_PROJECTS });
    const notifications = client.readQuery<{ getNotifications: HeldNotification[] | null }>({
      query: GET_NOTIFICATIONS,
      variables: NOTIFICATION_LIST_VARIABLES,
    });
    return countUnread(privats?.getPrivats ?? [], spaces?.getProjects ?? [], notifications?.getNotifications ?? [], activeChatId);
  } catch {
    return 0;
  }
}
