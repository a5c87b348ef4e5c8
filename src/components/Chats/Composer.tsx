import { useRef, useState, type ChangeEvent, type ClipboardEvent, type KeyboardEvent } from 'react';
import { bodyToPlainText } from '@/hooks/chats';
import { useMessageActions } from '@/hooks/chats/use-message-actions';
import { paragraphsOf } from '@/hooks/chats/use-message-create';
import { useChatStore } from '@/components/stores';
import { useTranslation } from 'react-i18next';
import type { ChatItemType, Message } from '@/js/types';
import { useMessageCreate } from '@/hooks/chats/use-message-create';
import { useChatUpload } from '@/hooks/chats/use-chat-upload';
import { BlUpload } from '@/tessera/icons/file-icons';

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
  // Files go to the chat itself; a thread's box sends text only.
  const { onUploadImage } = useChatUpload(chat);
  const picker = useRef<HTMLInputElement>(null);
  const attach = (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    event.target.value = '';
    if (files.length) void onUploadImage(files);
  };
  // A pasted picture is sent as a file rather than lost as text.
  const onPaste = (event: ClipboardEvent<HTMLTextAreaElement>) => {
    if (replyingTo || chat.type === 'ai') return;
    const pictures = Array.from(event.clipboardData.files).filter((file) => file.type.startsWith('image/'));
    if (pictures.length === 0) return;
    event.preventDefault();
    void onUploadImage(pictures);
  };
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
      {!replyingTo && chat.type !== 'ai' && (
        <>
          <button
            type="button"
            className="bl-icon-button bl-composer-attach"
            data-testid="attach-files"
            title={t('chats.attach_files', 'Attach files')}
            aria-label={t('chats.attach_files', 'Attach files')}
            onClick={() => picker.current?.click()}
          >
            <BlUpload size={18} />
          </button>
          <input ref={picker} type="file" multiple hidden data-testid="attach-input" onChange={attach} />
        </>
      )}
      <textarea
        data-testid="chat-input"
        value={text}
        rows={2}
        placeholder={t('chat_input.write_message', 'Write a message... (@ for mentions)')}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
        onPaste={onPaste}
      />
      <button type="button" data-testid="send-message" onClick={send} disabled={!text.trim()}>
        {t('chat_input.send_message', 'Send message')}
      </button>
    </div>
  );
}
