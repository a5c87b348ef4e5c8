import { useCallback, useMemo, useRef, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_MESSAGES } from '@/js/queries';
import { mapChatType, type ChatItemType, type Message } from '@/js/types';
import { useChatStore } from '@/components/stores';
import { previewsOfChat } from './upload-previews';

/** Messages are fetched this many at a time. */
export const ITEMS_PER_PAGE = 20;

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

/** One chat's messages, newest pages first from the service, older pages on demand. */
export function useMessagesData(chat: Pick<ChatItemType, 'id' | 'type'>, activityEnabled = true) {
  const argument = mapChatType(chat.type);
  const variables = useMemo(() => ({ [argument]: chat.id }), [argument, chat.id]);
  const { data, loading, fetchMore } = useQuery<{ getMessages: Message[] | null }>(GET_MESSAGES, { variables });
  const [paging, setPaging] = useState({ offset: 0, hasMore: true, fetching: false });
  const running = useRef(false);
  const held = data?.getMessages;
  const allMessages = useMemo(() => shownMessages(held ?? [], activityEnabled), [held, activityEnabled]);
  const previews = useChatStore((state) => state.previewMessages);
  // Uploads in flight show after the held messages until the service holds their message.
  const messages = useMemo(
    () => [...allMessages.filter((m) => !replyTarget(m)), ...previewsOfChat(previews, argument, chat.id, held ?? [])],
    [allMessages, previews, argument, chat.id, held],
  );
  const firstPageFull = (held?.length ?? 0) >= ITEMS_PER_PAGE;
  const hasMore = paging.hasMore && firstPageFull;

  const fetchMoreMessages = useCallback(async () => {
    if (running.current || !hasMore) return;
    running.current = true;
    setPaging((p) => ({ ...p, fetching: true }));
    const first = paging.offset + ITEMS_PER_PAGE;
    try {
      const page = await fetchMore({ variables: { ...variables, first } });
      const count = page.data?.getMessages?.length ?? 0;
      setPaging({ offset: first, hasMore: count === ITEMS_PER_PAGE, fetching: false });
    } catch {
      setPaging((p) => ({ ...p, hasMore: false, fetching: false }));
    } finally {
      running.current = false;
    }
  }, [fetchMore, hasMore, paging.offset, variables]);

  return { messages, allMessages, loading: loading && !data, hasMore, isFetchingMore: paging.fetching, fetchMoreMessages };
}
