import { memo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Message } from '@/js/types';
import { useMessageActions } from '@/hooks/chats/use-message-actions';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useChatStore } from '@/components/stores';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';
import { useDialog } from '@/tessera';
import { clockTime, lastReplyWhen } from './message-times';
import { FileMessage } from './FileMessage';
import { MessageBody } from './MessageBody';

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

function MessageTools({ message, onReply }: { message: Message; onReply?: (message: Message) => void }) {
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
      {onReply && (
        <button type="button" data-testid="reply-message" onClick={() => onReply(message)}>
          {t('chats.reply', 'Reply')}
        </button>
      )}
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

/** Under a thread's first message: how many replies it has and when the last came; opens it. */
function ThreadHint({ message, onOpen }: { message: Message; onOpen: (message: Message) => void }) {
  const { t, i18n } = useTranslation('global');
  const replies = (message.replies ?? []).filter(Boolean);
  if (replies.length === 0) return null;
  const last = replies.map((r) => r?.createdAt ?? '').reduce((a, b) => (a > b ? a : b), '');
  return (
    <button type="button" className="bl-thread-hint" data-testid="thread-hint" onClick={() => onOpen(message)}>
      <span className="bl-thread-count">{t('chats.reply_count', '{{count}} replies', { count: replies.length })}</span>
      {last && <span className="bl-thread-last">{lastReplyWhen(last, t, i18n.language)}</span>}
    </button>
  );
}

export interface MessageItemProps {
  message: Message;
  /** Starts a group: shows the avatar, the name and the time. */
  first: boolean;
  /** Opens the message's thread; absent inside the thread panel, where there is no replying. */
  onOpenThread?: (message: Message) => void;
}

/** Lines the service writes about what happened in the chat, rather than what someone said. */
export const isActivity = (message: Pick<Message, 'type'>) => message.type === 'Activity' || message.type === 'videoactivity';

/**
 * One message row with its reactions, its thread hint and its hover tools. A row re-renders only
 * when its own message changes: paging in older messages leaves the rows on screen alone.
 */
export const MessageItem = memo(function MessageItem({ message, first, onOpenThread }: MessageItemProps) {
  const { usersMap } = useUsers();
  const author = (message.author?.id && usersMap.get(message.author.id)) || message.author;
  const name = [author?.firstname, author?.lastname].filter(Boolean).join(' ') || 'Brisklane Brain';
  const editing = useChatStore((state) => state.draftMessage?.id === message.id);
  // The tools (and their mutations) are made once a row is pointed at or reached by keyboard, and
  // then kept, so a confirmation opened from them outlives the pointer leaving the row.
  const [active, setActive] = useState(false);
  if (isActivity(message))
    return (
      <div className="bl-activity" data-testid="activity-message" data-message-id={message.id}>
        <span className="bl-activity-pill">
          <Avatar picture={author?.profileImg} name={author?.firstname} fallback="P" size={18} />
          <span className="bl-activity-author">{author?.firstname}</span>
          <span>{message.body}</span>
          <span className="bl-message-time">{clockTime(message.createdAt)}</span>
        </span>
      </div>
    );
  return (
    <div
      className={`bl-message${first ? ' is-first' : ''}${editing ? ' is-editing' : ''}`}
      data-testid="message"
      onPointerEnter={() => setActive(true)}
      onFocus={() => setActive(true)}
      data-message-id={message.id}
    >
      {first ? (
        <Avatar picture={author?.profileImg} name={author?.firstname} fallback="P" size={32} />
      ) : (
        <span className="bl-message-gutter" />
      )}
      <div className="bl-message-main">
        {first && (
          <div className="bl-message-head">
            <span className="bl-message-author">{name}</span>
            <span className="bl-message-time">{clockTime(message.createdAt)}</span>
          </div>
        )}
        {message.type === 'file' ? <FileMessage message={message} /> : <MessageBody message={message} />}
        {!!message.reactions?.length && <ReactionChips message={message} />}
        {onOpenThread && <ThreadHint message={message} onOpen={onOpenThread} />}
      </div>
      {active && <MessageTools message={message} onReply={onOpenThread} />}
    </div>
  );
});
