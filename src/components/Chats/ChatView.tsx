import { useEffect } from 'react';
import type { ChatItemType } from '@/js/types';
import { useChatLastViewed } from '@/hooks/chats';
import { Composer } from './Composer';
import { MessageList } from './MessageList';
import './chats.css';

/** A chat full screen: its messages and the compose box. Opening it marks it viewed. */
export function ChatView({ chat }: { chat: ChatItemType }) {
  const { lastViewed } = useChatLastViewed();
  useEffect(() => {
    if (chat.type !== 'ai') lastViewed(chat.type, chat.id, chat.id);
  }, [chat.id, chat.type, lastViewed]);
  return (
    <section className="bl-chat-view" data-testid="chat-view" data-chat-id={chat.id}>
      <MessageList key={chat.id} chat={chat} />
      <Composer chat={chat} />
    </section>
  );
}
