import { useEffect, useMemo, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { Virtuoso, type VirtuosoHandle } from 'react-virtuoso';
import type { ChatItemType, Message } from '@/js/types';
import { threadReplies, useMessagesData } from '@/hooks/chats/use-messages-data';
import { useDashboardStore } from '@/components/stores';
import { useSlidebarResize } from '@/components/Dashboard/Layout/SlideBar/use-slidebar-resize';
import { BlClose } from '@/tessera/icons/file-icons';
import { Composer } from './Composer';
import { MessageItem } from './MessageItem';

interface ThreadContext {
  parent: Message;
  count: number;
}

// Outside the component, so the list keeps one header instead of mounting a new one each render.
function ThreadHeader({ context }: { context: ThreadContext }) {
  const { t } = useTranslation('global');
  return (
    <>
      <MessageItem message={context.parent} first />
      <div className="bl-thread-divider" data-testid="thread-reply-count">
        {t('chats.reply_count', '{{count}} replies', { count: context.count })}
      </div>
    </>
  );
}
const THREAD_COMPONENTS = { Header: ThreadHeader };

export interface ThreadViewProps {
  parentMessage: Message;
  chat: ChatItemType;
  onClose: () => void;
}

/** The replies to one message beside the chat, oldest first, with a compose box that replies. */
export function ThreadView({ parentMessage, chat, onClose }: ThreadViewProps) {
  const { t } = useTranslation('global');
  const { allMessages } = useMessagesData(chat);
  const replies = useMemo(() => threadReplies(allMessages, parentMessage.id), [allMessages, parentMessage.id]);
  // The parent as the cache holds it now (reactions, edits), else as it was when opened.
  const parent = allMessages.find((m) => m.id === parentMessage.id) ?? parentMessage;
  const width = useDashboardStore((s) => s.slidebarWidth);
  const setWidth = useDashboardStore((s) => s.setSlidebarWidth);
  const panel = useRef<HTMLElement>(null);
  const { resizing, onPointerDown } = useSlidebarResize(panel, setWidth);
  const list = useRef<VirtuosoHandle>(null);

  // Late layout (avatars, long bodies) can move the end after the first jump.
  useEffect(() => {
    const timer = setTimeout(() => list.current?.scrollToIndex({ index: 'LAST', align: 'end' }), 100);
    return () => clearTimeout(timer);
  }, [parentMessage.id]);

  const count = replies.length;
  return (
    <aside
      ref={panel}
      className="bl-thread"
      data-testid="thread-view"
      data-message-id={parentMessage.id}
      style={{ width, transition: resizing ? 'none' : undefined }}
    >
      <div className="bl-thread-handle" role="separator" aria-orientation="vertical" onPointerDown={onPointerDown} />
      <header className="bl-thread-header">
        <span className="bl-thread-title">{t('chats.thread', 'Thread')}</span>
        <button type="button" className="bl-icon-button" aria-label={t('chats.close_thread', 'Close thread')} onClick={onClose}>
          <BlClose size={16} />
        </button>
      </header>
      <Virtuoso<Message, ThreadContext>
        ref={list}
        className="bl-thread-list"
        data={replies}
        increaseViewportBy={600}
        initialTopMostItemIndex={Math.max(0, count - 1)}
        computeItemKey={(_, m) => m.id}
        followOutput={(atBottom) => (atBottom ? 'smooth' : false)}
        atBottomThreshold={50}
        context={{ parent, count }}
        components={THREAD_COMPONENTS}
        itemContent={(index, reply) => (
          <MessageItem message={reply} first={index === 0 || replies[index - 1]?.author?.id !== reply.author?.id} />
        )}
      />
      <Composer chat={chat} replyingTo={parent} />
    </aside>
  );
}
