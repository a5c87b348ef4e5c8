import type { ChatItemType } from '@/js/types';
import { Avatar } from '@/components/Dashboard/Layout/Avatar';

/** A chat's picture: the assistant and video marks for AI and meeting chats, else its avatar. */
export function ChatIcon({ chat, size = 24 }: { chat: ChatItemType; size?: number }) {
  if (chat.type === 'ai')
    return (
      <span className="bl-chat-icon" aria-hidden="true" style={{ width: size, height: size }}>
        ✦
      </span>
    );
  if (chat.type === 'meetingroom')
    return (
      <span className="bl-chat-icon" aria-hidden="true" style={{ width: size, height: size }}>
        ▶
      </span>
    );
  return <Avatar picture={chat.logo} name={chat.name} fallback="P" color={chat.color} size={size} />;
}
