import { useState, type KeyboardEvent } from 'react';
import { bodyToPlainText } from '@/hooks/chats';
import { useMessageActions } from '@/hooks/chats/use-message-actions';
import { paragraphsOf } from '@/hooks/chats/use-message-create';
import { useChatStore } from '@/components/stores';
import { useTranslation } from 'react-i18next';
import type { ChatItemType, Message } from '@/js/types';
import { useMessageCreate } from '@/hooks/chats/use-message-create';

export interface ComposerProps {
  chat: ChatItemType;
  /** The thread's first message: everything sent here is a reply to it. */
  replyingTo?: Message | null;
}

const threadOf = (message: Message | null | undefined) => message?.parent?.id ?? message?.parentId ?? null;

/** A plain compose box: Enter sends, Shift+Enter starts a new line. */
export function Composer({ chat, replyingTo }: ComposerProps) {
  const { t } = useTranslation('global');
  const [text, setText] = useState('');
  const { sendMessage } = useMessageCreate(chat);
  const { editMessage } = useMessageActions();
  // The chat's box and a thread's box are on screen together: each edits only its own messages.
  const anyDraft = useChatStore((state) => state.draftMessage);
  const draft = anyDraft && threadOf(anyDraft) === (replyingTo?.id ?? null) ? anyDraft : null;
  const setDraftMessage = useChatStore((state) => state.setDraftMessage);
  // Editing starts from the message's text; the draft ends when its edit is sent.
  const [editing, setEditing] = useState<string | null>(null);
  if ((draft?.id ?? null) !== editing) {
    setEditing(draft?.id ?? null);
    if (draft) setText(bodyToPlainText(draft.body));
  }
  const send = () => {
    if (!text.trim()) return;
    if (draft) {
      void editMessage(draft, paragraphsOf(text));
      setDraftMessage(null);
    } else void sendMessage(text, replyingTo);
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
