import { useCallback, useMemo, useSyncExternalStore } from 'react';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_MESSAGES } from '@/js/queries';
import { mapChatType, type ChatItemType, type Message } from '@/js/types';
import { useChatStore } from '@/components/stores';
import { fetchOlderPage, joinOlderPages, olderPagesOf, PAGE_SIZE } from './older-pages';
import { previewsOfChat } from './upload-previews';

/** Messages are fetched this many at a time. */
export const ITEMS_PER_PAGE = PAGE_SIZE;

const SILENT = new Set(['Activity', 'videoactivity']);

const byTime = (a: Message, b: Message) =>
  (a.createdAt ?? '') < (b.createdAt ?? '') ? -1 : (a.createdAt ?? '') > (b.createdAt ?? '') ? 1 : 0;

/**
 * The held messages worth showing anywhere, oldest first: no reaction or mention notices, no
 * activity lines when those are off, nothing deleted or authorless. Thread replies stay in.
 */
export function shownMessages(held: readonly Message[], activityEnabled: boolean): Message[] {
  return held
    .filter((m) => !/^(reacted|mentioned)/.test(m.body ?? ''))
    .filter((m) => activityEnabled || !SILENT.has(String(m.type)))
    .filter((m) => !m.deleted && !!m.author)
    .sort(byTime);
}

const replyTarget = (m: Message) => m.parent?.id ?? m.parentId ?? null;

/** What the main list shows of the held messages: as `shownMessages`, without thread replies. */
export function displayedMessages(held: readonly Message[], activityEnabled: boolean): Message[] {
  return shownMessages(held, activityEnabled).filter((m) => !replyTarget(m));
}

/** The replies to a thread's first message among the held messages, oldest first. */
export function threadReplies(held: readonly Message[], parentId: string): Message[] {
  return shownMessages(held, true).filter((m) => replyTarget(m) === parentId);
}

/** The newest list and the older pages as one held list, each message once. */
function joinHeld(newest: readonly Message[], older: readonly Message[]): readonly Message[] {
  if (older.length === 0) return newest;
  const seen = new Set(newest.map((m) => m?.id));
  return [...newest, ...older.filter((m) => !seen.has(m.id))];
}

/** One chat's messages, newest pages first from the service, older pages on demand. */
export function useMessagesData(chat: Pick<ChatItemType, 'id' | 'type'>, activityEnabled = true) {
  const client = useApolloClient();
  const argument = mapChatType(chat.type);
  const variables = useMemo(() => ({ [argument]: chat.id }), [argument, chat.id]);
  const { data, loading } = useQuery<{ getMessages: Message[] | null }>(GET_MESSAGES, { variables });
  const older = useSyncExternalStore(
    useCallback((listener: () => void) => joinOlderPages(variables, listener), [variables]),
    () => olderPagesOf(variables),
  );
  const newest = data?.getMessages;
  const held = useMemo(() => joinHeld(newest ?? [], older.messages), [newest, older.messages]);
  const allMessages = useMemo(() => shownMessages(held, activityEnabled), [held, activityEnabled]);
  const previews = useChatStore((state) => state.previewMessages);
  // Uploads in flight show after the held messages until the service holds their message.
  const messages = useMemo(
    () => [...allMessages.filter((m) => !replyTarget(m)), ...previewsOfChat(previews, argument, chat.id, held)],
    [allMessages, previews, argument, chat.id, held],
  );
  const firstPageFull = (newest?.length ?? 0) >= ITEMS_PER_PAGE;
  const hasMore = older.hasMore && firstPageFull;
  const newestCount = newest?.length ?? 0;

  const fetchMoreMessages = useCallback(async () => {
    if (!hasMore) return;
    await fetchOlderPage(client, variables, newestCount);
  }, [client, hasMore, newestCount, variables]);

  return { messages, allMessages, loading: loading && !data, hasMore, isFetchingMore: older.fetching, fetchMoreMessages };
}
