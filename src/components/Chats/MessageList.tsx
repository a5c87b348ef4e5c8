import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Virtuoso } from 'react-virtuoso';
import type { ChatItemType, Message } from '@/js/types';
import { bodyToPlainText } from '@/hooks/chats';
import { useMessagesData } from '@/hooks/chats/use-messages-data';
import { useUsers } from '@/hooks/users';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';

// Virtuoso keeps older pages anchored when they are prepended if the first index goes down by
// exactly the number of messages added above; counting from a fixed base does that.
const BASE_INDEX = 1_000_000;

const time = (iso?: string | null) =>
  iso ? new Date(iso).toLocaleTimeString([], { hour: '2-digit', minute: '2-digit', hour12: false }) : '';

function MessageRow({ message, first }: { message: Message; first: boolean }) {
  const { usersMap } = useUsers();
  const author = (message.author?.id && usersMap.get(message.author.id)) || message.author;
  const name = [author?.firstname, author?.lastname].filter(Boolean).join(' ') || 'Brisklane Brain';
  return (
    <div className={`bl-message${first ? ' is-first' : ''}`} data-testid="message" data-message-id={message.id}>
      {first ? (
        <Avatar picture={author?.profileImg} name={author?.firstname} fallback="P" size={32} />
      ) : (
        <span className="bl-message-gutter" />
      )}
      <div className="bl-message-main">
        {first && (
          <div className="bl-message-head">
            <span className="bl-message-author">{name}</span>
            <span className="bl-message-time">{time(message.createdAt)}</span>
          </div>
        )}
        <div className="bl-message-body">{bodyToPlainText(message.body)}</div>
      </div>
    </div>
  );
}

/** One chat's messages, oldest at the top; only what is on screen is rendered. */
export function MessageList({ chat }: { chat: ChatItemType }) {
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
        const sameDay = previous && previous.createdAt?.slice(0, 10) === message.createdAt?.slice(0, 10);
        const first = !previous || !sameDay || previous.author?.id !== message.author?.id || previous.type === 'Activity';
        return <MessageRow message={message} first={first} />;
      }}
    />
  );
}
