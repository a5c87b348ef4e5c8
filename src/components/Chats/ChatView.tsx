import { useCallback, useEffect } from 'react';
import { useSearchParams } from 'react-router-dom';
import type { ChatItemType, Message } from '@/js/types';
import { useChatLastViewed } from '@/hooks/chats';
import { useChatStore, useDashboardStore } from '@/components/stores';
import { useMessagesData } from '@/hooks/chats/use-messages-data';
import { Composer } from './Composer';
import { MessageList } from './MessageList';
import { ThreadView } from './ThreadView';
import './chats.css';

/** A chat full screen: its messages, the compose box and an open thread beside them. */
export function ChatView({ chat }: { chat: ChatItemType }) {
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

  const thread = activeThread && activeThread.id ? activeThread : null;
  return (
    <div className="bl-chat-screen">
      <section className="bl-chat-view" data-testid="chat-view" data-chat-id={chat.id}>
        <MessageList key={chat.id} chat={chat} onOpenThread={openThread} />
        <Composer chat={chat} />
      </section>
      {thread && <ThreadView parentMessage={thread} chat={chat} onClose={() => setActiveThread(null)} />}
    </div>
  );
}
