import { useCallback, useEffect, useState, type DragEvent } from 'react';
import { useSearchParams } from 'react-router-dom';
import type { ChatItemType, Message } from '@/js/types';
import { useChatLastViewed } from '@/hooks/chats';
import { useChatStore, useDashboardStore } from '@/components/stores';
import { useMessagesData } from '@/hooks/chats/use-messages-data';
import { useDragDrop } from '@/hooks/chats/use-drag-drop';
import { Composer } from './Composer';
import { MessageList } from './MessageList';
import { ThreadView } from './ThreadView';
import { AiChatView } from './ai/AiChatView';
import './chats.css';

/** A chat full screen; conversations with the assistant have a view of their own. */
export function ChatView({ chat }: { chat: ChatItemType }) {
  return chat.type === 'ai' ? <AiChatView chat={chat} /> : <PeopleChatView chat={chat} />;
}

/** A chat between people: its messages, the compose box and an open thread beside them. */
function PeopleChatView({ chat }: { chat: ChatItemType }) {
  const { lastViewed } = useChatLastViewed();
  useEffect(() => {
    if (chat.type !== 'ai') lastViewed(chat.type, chat.id, chat.id);
  }, [chat.id, chat.type, lastViewed]);

  const { allMessages } = useMessagesData(chat);
  const activeThread = useChatStore((state) => state.activeThread);
  const setActiveThread = useChatStore((state) => state.setActiveThread);
  const openThread = useCallback(
    (message: Message) => {
      // One side panel at a time: the thread takes the slide-bar's place.
      useDashboardStore.getState().setSlidebar(null);
      useDashboardStore.getState().setChat(null);
      setActiveThread(message);
    },
    [setActiveThread],
  );
  // A thread belongs to the chat it was opened in.
  useEffect(() => () => setActiveThread(null), [chat.id, setActiveThread]);

  // Links from the small chat forms name the thread to open; the address is then cleaned.
  const [search, setSearch] = useSearchParams();
  const threadParam = search.get('thread');
  useEffect(() => {
    if (!threadParam) return;
    const message = allMessages.find((m) => m.id === threadParam);
    if (!message) return;
    openThread(message);
    setSearch(
      (previous) => {
        const next = new URLSearchParams(previous);
        next.delete('thread');
        return next;
      },
      { replace: true },
    );
  }, [allMessages, openThread, setSearch, threadParam]);

  // Files dropped anywhere on the conversation are sent into it, refusals shown as toasts.
  const { handleDrop, getDropIndicatorText, isDropDisabled } = useDragDrop({ chatData: chat, useToastErrors: true });
  const [dragging, setDragging] = useState(false);
  const carriesFiles = (event: DragEvent) => !isDropDisabled && event.dataTransfer.types.includes('Files');
  const onDragOver = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    setDragging(true);
  };
  const onDragLeave = (event: DragEvent) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragging(false);
  };
  const onDrop = (event: DragEvent) => {
    setDragging(false);
    if (!carriesFiles(event)) return;
    event.preventDefault();
    handleDrop(Array.from(event.dataTransfer.files));
  };

  const thread = activeThread && activeThread.id ? activeThread : null;
  return (
    <div className="bl-chat-screen">
      <section
        className="bl-chat-view"
        data-testid="chat-view"
        data-chat-id={chat.id}
        onDragOver={onDragOver}
        onDragLeave={onDragLeave}
        onDrop={onDrop}
      >
        {dragging && (
          <div className="bl-drop-indicator" data-testid="drop-indicator">
            {getDropIndicatorText()}
          </div>
        )}
        <MessageList key={chat.id} chat={chat} onOpenThread={openThread} />
        <Composer chat={chat} />
      </section>
      {thread && <ThreadView parentMessage={thread} chat={chat} onClose={() => setActiveThread(null)} />}
    </div>
  );
}
