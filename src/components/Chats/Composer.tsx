import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType } from '@/js/types';
import { useMessageCreate } from '@/hooks/chats/use-message-create';

/** A plain compose box: Enter sends, Shift+Enter starts a new line. */
export function Composer({ chat }: { chat: ChatItemType }) {
  const { t } = useTranslation('global');
  const [text, setText] = useState('');
  const { sendMessage } = useMessageCreate(chat);
  const send = () => {
    if (!text.trim()) return;
    void sendMessage(text);
    setText('');
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
      event.preventDefault();
      send();
    }
  };
  return (
    <div className="bl-composer">
      <textarea
        data-testid="chat-input"
        value={text}
        rows={2}
        placeholder={t('chat_input.write_message', 'Write a message... (@ for mentions)')}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <button type="button" data-testid="send-message" onClick={send} disabled={!text.trim()}>
        {t('chat_input.send_message', 'Send message')}
      </button>
    </div>
  );
}
