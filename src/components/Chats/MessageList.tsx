import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Virtuoso } from 'react-virtuoso';
import type { ChatItemType, Message } from '@/js/types';
import { useMessagesData } from '@/hooks/chats/use-messages-data';
import { MessageItem, isActivity } from './MessageItem';
import { dayLabel, startsNewDay } from './message-times';

// Virtuoso keeps older pages anchored when they are prepended if the first index goes down by
// exactly the number of messages added above; counting from a fixed base does that.
const BASE_INDEX = 1_000_000;

/** One chat's messages, oldest at the top; only what is on screen is rendered. */
export function MessageList({ chat, onOpenThread }: { chat: ChatItemType; onOpenThread: (message: Message) => void }) {
  const { t } = useTranslation('global');
  const { messages, loading, hasMore, fetchMoreMessages } = useMessagesData(chat);
  // The oldest message of the first page: everything above it came with older pages.
  const [anchor, setAnchor] = useState<string | null>(null);
  if (anchor === null && messages.length > 0) setAnchor(messages[0].id);
  const prepended = useMemo(() => Math.max(0, anchor ? messages.findIndex((m) => m.id === anchor) : 0), [messages, anchor]);

  if (loading) return <div className="bl-messages-loading" aria-busy="true" />;
  if (messages.length === 0)
    return (
      <div className="bl-messages-empty" data-testid="messages-empty">
        <img src="/images/collages/EmptyChats.svg" alt="" />
        <p>{t('chats.empty_messages', "Looks like you don't have any messages yet")}</p>
      </div>
    );
  return (
    <Virtuoso
      className="bl-messages"
      data-testid="messages"
      data={messages}
      firstItemIndex={BASE_INDEX - prepended}
      initialTopMostItemIndex={messages.length - 1}
      increaseViewportBy={600}
      computeItemKey={(_, m) => m.id}
      followOutput={(atBottom) => (atBottom ? 'smooth' : false)}
      startReached={() => {
        if (hasMore) void fetchMoreMessages();
      }}
      itemContent={(index, message) => {
        const previous = messages[index - (BASE_INDEX - prepended) - 1];
        const newDay = startsNewDay(previous?.createdAt, message.createdAt);
        const first = !previous || newDay || previous.author?.id !== message.author?.id || isActivity(previous);
        return (
          <>
            {newDay && (
              <div className="bl-date-separator" data-testid="date-separator">
                <span>{dayLabel(message.createdAt)}</span>
              </div>
            )}
            <MessageItem message={message} first={first} onOpenThread={onOpenThread} />
          </>
        );
      }}
    />
  );
}
