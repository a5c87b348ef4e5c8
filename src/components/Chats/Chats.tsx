import { useEffect } from 'react';
import { useLocation, useNavigate } from 'react-router-dom';
import { useChatData } from '@/hooks/chats';
import { useParams } from '@/hooks/use-params-wrapper';
import { useDashboardStore } from '@/components/stores';
import { isChatPath } from '@/components/Dashboard/dashboard-route';
import { ChatIcon } from './ChatIcon';
import './chats.css';

const QUICK_CHATS = 5;

/** The newest chats as small avatars in the rail, under the chats entry. */
export function Chats({ onMouseEnter }: { onMouseEnter?: () => void }) {
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { chatid } = useParams();
  const slideChatId = useDashboardStore((state) => state.chatId);
  const setChat = useDashboardStore((state) => state.setChat);
  const { allChats, loading } = useChatData();
  const onChatScreen = isChatPath(pathname);
  const activeId = chatid ?? slideChatId;

  // The chat screen shows the chat itself; the slide-bar would show it a second time.
  useEffect(() => {
    if (onChatScreen && slideChatId) setChat(null);
  }, [onChatScreen, slideChatId, setChat]);

  const chats = allChats.slice(0, QUICK_CHATS);
  return (
    <div className="bl-quick-chats" data-testid="quick-chats">
      <span className="bl-quick-chats-chevron" aria-hidden="true">
        ⌄
      </span>
      {loading && chats.length === 0
        ? Array.from({ length: 4 }, (_, i) => <span key={i} className="bl-quick-chat-skeleton" />)
        : chats.map((chat) => {
            const active = chat.id === activeId;
            const news = !active && (chat.unread ?? 0) > 0;
            const mark = chat.type === 'ai' || chat.type === 'meetingroom';
            return (
              <button
                key={chat.id}
                type="button"
                className={`bl-quick-chat${active ? ' is-active' : ''}${news ? ' has-news' : ''}`}
                title={chat.name ?? ''}
                aria-label={chat.name ?? ''}
                aria-current={active ? 'page' : undefined}
                data-testid="quick-chat"
                data-chat-id={chat.id}
                onPointerEnter={active ? undefined : onMouseEnter}
                onClick={() => (onChatScreen ? navigate(`/chats/${chat.id}`) : setChat(chat.id))}
              >
                <span className="bl-quick-chat-ring">
                  <span className={`bl-quick-chat-picture${mark ? ' is-mark' : ''}`}>
                    <ChatIcon chat={chat} size={24} />
                  </span>
                </span>
              </button>
            );
          })}
    </div>
  );
}
