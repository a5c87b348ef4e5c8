import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { MessageAi } from '@/js/types';
import { useChatStore } from '@/components/stores';
import { PREVIEW_ID } from '@/hooks/ai/ai-records';
import { clockTime } from '../message-times';
import { Markdown } from './Markdown';
import { MessageAIMenu } from './MessageAIMenu';

/** One turn of an AI conversation: the user's question as written, the answer as Markdown. */
export function AiMessageItem({ message }: { message: MessageAi }) {
  const { t } = useTranslation('global');
  const loadingStatus = useChatStore((state) => state.loadingStatus);
  const fromAssistant = message.type === 'ai';
  const body = message.body ?? '';
  const [menuOpen, setMenuOpen] = useState(false);
  // A finished answer can be copied; one still arriving cannot yet.
  const copyable = fromAssistant && !!body && message.id !== PREVIEW_ID;
  return (
    <div
      className={`bl-ai-message${fromAssistant ? ' is-assistant' : ' is-user'}`}
      data-testid="ai-message"
      data-message-id={message.id}
      data-type={message.type}
      onContextMenu={
        copyable
          ? (event) => {
              event.preventDefault();
              setMenuOpen(true);
            }
          : undefined
      }
    >
      <div className="bl-message-head">
        <span className="bl-message-author">
          {fromAssistant ? t('ai_assistant.name', 'Brisklane AI') : t('ai_assistant.you', 'You')}
        </span>
        <span className="bl-message-time">{clockTime(message.createdAt)}</span>
        {copyable && <MessageAIMenu message={message} open={menuOpen} onOpenChange={setMenuOpen} />}
      </div>
      {fromAssistant && !body ? (
        loadingStatus ? (
          <div className="bl-ai-status" data-testid="ai-status" role="status">
            {loadingStatus}
          </div>
        ) : (
          <div className="bl-ai-typing" aria-label={t('ai_assistant.answering', 'Answering…')} role="status">
            <span />
            <span />
            <span />
          </div>
        )
      ) : fromAssistant ? (
        <Markdown text={body} />
      ) : (
        <div className="bl-message-body">{body}</div>
      )}
    </div>
  );
}
