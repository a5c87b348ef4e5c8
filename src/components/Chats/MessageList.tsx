import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Virtuoso } from 'react-virtuoso';
import type { ChatItemType, Message } from '@/js/types';
import { bodyToPlainText } from '@/hooks/chats';
import { useMessagesData } from '@/hooks/chats/use-messages-data';
import { useMessageActions } from '@/hooks/chats/use-message-actions';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useChatStore } from '@/components/stores';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';
import { useDialog } from '@/tessera';

const QUICK_REACTIONS = [
  { emoji: '👍', key: 'chats.thumbs_up', fallback: 'Thumbs up' },
  { emoji: '❤️', key: 'chats.heart', fallback: 'Heart' },
  { emoji: '😊', key: 'chats.smile', fallback: 'Smile' },
];

/** Reactions grouped by emoji in first-seen order, with who gave them. */
export function groupReactions(reactions: Message['reactions'], userId: string | null | undefined) {
  const groups = new Map<string, { emoji: string; count: number; mine: boolean; users: string[] }>();
  for (const r of reactions ?? []) {
    if (!r?.emoji) continue;
    const group = groups.get(r.emoji) ?? { emoji: r.emoji, count: 0, mine: false, users: [] };
    group.count += 1;
    group.mine ||= r.user?.id === userId;
    if (r.user?.id) group.users.push(r.user.id);
    groups.set(r.emoji, group);
  }
  return [...groups.values()];
}

function MessageTools({ message }: { message: Message }) {
  const { t } = useTranslation('global');
  const { userId } = useCurrentUser();
  const { openDialog } = useDialog();
  const setDraftMessage = useChatStore((state) => state.setDraftMessage);
  const { toggleReaction, deleteMessage } = useMessageActions();
  const own = !!userId && message.author?.id === userId;
  const confirmDelete = () =>
    openDialog({
      title: t('general.delete', 'Delete'),
      description: t('messages.sure-remove', 'Are you sure you want to delete this {{name}}? It will be permanently deleted.', {
        name: t('chats.message', 'Message'),
      }),
      primaryButton: { text: t('general.delete', 'Delete'), onClick: () => deleteMessage(message) },
      secondaryButton: { text: t('general.cancel', 'Cancel') },
    });
  return (
    <div className="bl-message-tools" role="toolbar">
      {QUICK_REACTIONS.map(({ emoji, key, fallback }) => (
        <button
          key={emoji}
          type="button"
          title={t(key, fallback)}
          aria-label={t(key, fallback)}
          onClick={() => toggleReaction(message, emoji)}
        >
          {emoji}
        </button>
      ))}
      {own && message.type === 'text' && (
        <button type="button" data-testid="edit-message" onClick={() => setDraftMessage(message)}>
          {t('general.edit', 'Edit')}
        </button>
      )}
      {own && (
        <button type="button" data-testid="delete-message" onClick={confirmDelete}>
          {t('general.delete', 'Delete')}
        </button>
      )}
    </div>
  );
}

function ReactionChips({ message }: { message: Message }) {
  const { userId } = useCurrentUser();
  const { usersMap } = useUsers();
  const { toggleReaction } = useMessageActions();
  const groups = groupReactions(message.reactions, userId);
  if (groups.length === 0) return null;
  return (
    <div className="bl-reactions">
      {groups.map((g) => (
        <button
          key={g.emoji}
          type="button"
          className={`bl-reaction${g.mine ? ' is-mine' : ''}`}
          data-testid="reaction"
          title={g.users
            .map((id) => [usersMap.get(id)?.firstname, usersMap.get(id)?.lastname].filter(Boolean).join(' '))
            .join(', ')}
          onClick={() => toggleReaction(message, g.emoji)}
        >
          {g.emoji} {g.count}
        </button>
      ))}
    </div>
  );
}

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
        <ReactionChips message={message} />
      </div>
      <MessageTools message={message} />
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
