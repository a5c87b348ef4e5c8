import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router-dom';
import { useTranslation } from 'react-i18next';
import type { ChatItemType } from '@/js/types';
import { useAiConversationDelete, useAiConversationsCreate, useAiMessagesData, useAiStream } from '@/hooks/ai';
import { useChatStore, useDashboardStore } from '@/components/stores';
import { Menu, MenuItem } from '@/components/Dashboard/Layout/Menu';
import { AiMessageItem } from './AiMessageItem';
import { InitialState } from './InitialState';

/** An AI conversation: its header, its turns, and the box that asks. */
export function AiChatView({ chat }: { chat: ChatItemType }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { messages, loading } = useAiMessagesData(chat.id);
  const { requestAI, loading: asking } = useAiStream(chat.id);
  const loadingStatus = useChatStore((state) => state.loadingStatus);
  const { setAiConversation } = useAiConversationsCreate();
  const { deleteAiConversation } = useAiConversationDelete();
  const [menuOpen, setMenuOpen] = useState(false);
  const [text, setText] = useState('');

  // A question asked before the conversation existed (the home screen) is sent once.
  const pendingSent = useRef(false);
  useEffect(() => {
    const pending = useDashboardStore.getState().pendingAiMessage;
    if (!pending || pendingSent.current) return;
    pendingSent.current = true;
    useDashboardStore.getState().setPendingAiMessage(null);
    void requestAI(pending, () => undefined);
  }, [requestAI]);

  // The newest turn stays in view while the answer grows.
  const end = useRef<HTMLDivElement>(null);
  const last = messages[messages.length - 1];
  useEffect(() => {
    end.current?.scrollIntoView?.({ block: 'end' });
  }, [messages.length, last?.body]);

  const ask = (question: string) => {
    const trimmed = question.trim();
    if (!trimmed || loadingStatus) return;
    setText('');
    void requestAI(trimmed, () => undefined);
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      ask(text);
    }
  };
  const remove = async () => {
    setMenuOpen(false);
    const deleted = await deleteAiConversation({ variables: { id: chat.id } });
    if (deleted) {
      if (useDashboardStore.getState().chatId === chat.id) useDashboardStore.getState().setChat(null);
      else navigate('/chats?type=ai');
    }
  };

  return (
    <div className="bl-chat-screen">
      <section className="bl-chat-view bl-ai-chat" data-testid="chat-view" data-chat-id={chat.id} aria-busy={asking}>
        <header className="bl-ai-chat-header">
          <img src="/images/brain.svg" alt="" width={24} height={24} />
          <span className="bl-ai-chat-title">{t('ai_assistant.ai_chat', 'AI Chat')}</span>
          <button
            type="button"
            className="bl-icon-button"
            data-testid="ai-new-conversation"
            title={t('ai_assistant.new_conversation', 'New AI conversation')}
            aria-label={t('ai_assistant.new_conversation', 'New AI conversation')}
            onClick={() => void setAiConversation({ variables: { type: 'basic' } })}
          >
            +
          </button>
          <div className="bl-ai-chat-menu">
            <button
              type="button"
              className="bl-icon-button"
              aria-haspopup="menu"
              aria-label={t('ai_assistant.conversation_menu', 'Conversation menu')}
              data-testid="ai-chat-menu"
              onClick={() => setMenuOpen((open) => !open)}
            >
              ⋯
            </button>
            <Menu open={menuOpen} onClose={() => setMenuOpen(false)} placement="below-end">
              <MenuItem onSelect={() => void remove()}>{t('general.delete', 'Delete')}</MenuItem>
            </Menu>
          </div>
        </header>
        {loading ? (
          <div className="bl-messages-loading" aria-busy="true" />
        ) : messages.length === 0 ? (
          <InitialState onIdea={setText} />
        ) : (
          <div className="bl-ai-messages" data-testid="ai-messages">
            {messages.map((message) => (
              <AiMessageItem key={message.id} message={message} />
            ))}
            <div ref={end} />
          </div>
        )}
        <div className="bl-composer">
          <textarea
            data-testid="chat-input"
            value={text}
            rows={2}
            placeholder={t('ai_assistant.ask_placeholder', 'Ask Brisklane AI anything…')}
            onChange={(event) => setText(event.target.value)}
            onKeyDown={onKeyDown}
          />
          <button type="button" data-testid="send-message" onClick={() => ask(text)} disabled={!text.trim() || !!loadingStatus}>
            {t('chat_input.send_message', 'Send message')}
          </button>
        </div>
      </section>
    </div>
  );
}
