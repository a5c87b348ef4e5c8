import { useCallback, useEffect, useState, type DragEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useSearchParams } from 'react-router-dom';
import type { ChatItemType, Message } from '@/js/types';
import { useChatLastViewed } from '@/hooks/chats';
import { useChatStore, useDashboardStore } from '@/components/stores';
import { useMessagesData } from '@/hooks/chats/use-messages-data';
import { useChatUpload } from '@/hooks/chats/use-chat-upload';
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

  // Files dropped anywhere on the conversation are sent into it; AI conversations take none.
  const { t } = useTranslation('global');
  const { onUploadImage } = useChatUpload(chat);
  const [dragging, setDragging] = useState(false);
  const takesFiles = chat.type !== 'ai';
  const carriesFiles = (event: DragEvent) => takesFiles && event.dataTransfer.types.includes('Files');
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
    const files = Array.from(event.dataTransfer.files);
    if (files.length) void onUploadImage(files);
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
            {t('chats.drop_files_here', 'Drop files here')}
          </div>
        )}
        <MessageList key={chat.id} chat={chat} onOpenThread={openThread} />
        <Composer chat={chat} />
      </section>
      {thread && <ThreadView parentMessage={thread} chat={chat} onClose={() => setActiveThread(null)} />}
    </div>
  );
}
