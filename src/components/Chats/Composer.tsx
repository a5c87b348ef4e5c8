import { Suspense, useCallback, useEffect, useRef, useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { composeMessage, parseBlocks, bodyToPlainText, type MessageBlock } from '@/hooks/chats/block-text';
import { useMessageActions } from '@/hooks/chats/use-message-actions';
import { paragraphsOf, useMessageCreate } from '@/hooks/chats/use-message-create';
import { useChatUpload } from '@/hooks/chats/use-chat-upload';
import { useChatStore } from '@/components/stores';
import { DeferredEditorView, type ComposeEditorHandle } from '@/components/Editor';
import { useParams } from '@/hooks/use-params-wrapper';
import { useEditorDictation } from '@/hooks/speech';
import { SpeechRecordingOverlay } from '@/components/Speech/SpeechRecordingOverlay';
import type { ChatItemType, Message } from '@/js/types';
import { BlUpload } from '@/tessera/icons/file-icons';

export interface ComposerProps {
  chat: ChatItemType;
  /** The thread's first message: everything sent here is a reply to it. */
  replyingTo?: Message | null;
}

const threadOf = (message: Message | null | undefined) => message?.parent?.id ?? message?.parentId ?? null;

/** The space whose people and content a chat's mention menus offer. */
function mentionSpace(chat: ChatItemType, routeSpace: string | undefined) {
  if (chat.type === 'space' || chat.type === 'project') return chat.id;
  if (chat.type === 'task') return chat.project?.id ?? routeSpace;
  return routeSpace;
}

/** The editor mounts after the box has been painted twice, so opening a chat paints at once. */
function useAfterFirstPaint() {
  const [ready, setReady] = useState(false);
  useEffect(() => {
    let second = 0;
    const first = requestAnimationFrame(() => {
      second = requestAnimationFrame(() => setReady(true));
    });
    return () => {
      cancelAnimationFrame(first);
      cancelAnimationFrame(second);
    };
  }, []);
  return ready;
}

/**
 * The compose box: a small rich-text editor with mentions. Enter sends, Shift+Enter starts a
 * new line; a message being edited is loaded into it and sent back as its new body.
 */
export function Composer({ chat, replyingTo }: ComposerProps) {
  const { t } = useTranslation('global');
  const route = useParams();
  const editor = useRef<ComposeEditorHandle>(null);
  const ready = useAfterFirstPaint();
  const { sendMessage } = useMessageCreate(chat);
  const { editMessage } = useMessageActions();
  // The chat's box and a thread's box are on screen together: each edits only its own messages.
  const anyDraft = useChatStore((state) => state.draftMessage);
  const draft = anyDraft && threadOf(anyDraft) === (replyingTo?.id ?? null) ? anyDraft : null;
  const setDraftMessage = useChatStore((state) => state.setDraftMessage);

  // Editing starts from the message's own blocks; an older plain body becomes paragraphs.
  const loadedDraft = useRef<string | null>(null);
  const [editorMounted, setEditorMounted] = useState(false);
  const attachEditor = useCallback((handle: ComposeEditorHandle | null) => {
    editor.current = handle;
    setEditorMounted(!!handle);
  }, []);
  useEffect(() => {
    if (!draft || !editorMounted || loadedDraft.current === draft.id) return;
    loadedDraft.current = draft.id;
    editor.current?.setBlocks(parseBlocks(draft.body) ?? paragraphsOf(bodyToPlainText(draft.body)));
  }, [draft, editorMounted]);

  // Files go to the chat itself; a thread's box sends text only.
  const takesFiles = !replyingTo && chat.type !== 'ai';
  const { onUploadImage } = useChatUpload(chat);
  const picker = useRef<HTMLInputElement>(null);
  const attach = (event: ChangeEvent<HTMLInputElement>) => {
    const files = Array.from(event.target.files ?? []);
    event.target.value = '';
    if (files.length) void onUploadImage(files);
  };
  const onPastePictures = useCallback((pictures: File[]) => void onUploadImage(pictures), [onUploadImage]);

  const send = useCallback(
    (blocks: MessageBlock[]) => {
      const composed = composeMessage(blocks);
      if (!composed) return;
      if (draft) {
        void editMessage(draft, composed);
        setDraftMessage(null);
        loadedDraft.current = null;
      } else void sendMessage(composed, replyingTo);
      editor.current?.clear();
    },
    [draft, editMessage, replyingTo, sendMessage, setDraftMessage],
  );

  // Dictated segments become paragraphs of the message, after its last block.
  const dictationTarget = useCallback(() => editor.current?.dictationTarget() ?? null, []);
  const dictation = useEditorDictation(dictationTarget);
  const dictating = dictation.state.isRecording || dictation.state.isProcessing;

  const placeholder = t('chat_input.write_message', 'Write a message... (@ for mentions)');
  const staticPlaceholder = <div className="bl-compose-placeholder">{placeholder}</div>;
  return (
    <div className={`bl-composer${draft ? ' is-editing' : ''}`} data-testid="composer">
      <SpeechRecordingOverlay
        {...dictation.state}
        className="bl-speech-overlay--compose"
        onStop={() => void dictation.stopRecording()}
        onCancel={dictation.cancelRecording}
      />
      {draft && (
        <div className="bl-composer-editing" data-testid="composer-editing">
          {t('composer.editing', 'Editing message')}
        </div>
      )}
      <div className="bl-composer-row">
        {takesFiles && (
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
        <div className="bl-composer-editor">
          {ready ? (
            <Suspense fallback={staticPlaceholder}>
              <DeferredEditorView
                ref={attachEditor}
                spaceId={mentionSpace(chat, route.project)}
                placeholder={placeholder}
                onSubmit={send}
                onPastePictures={takesFiles ? onPastePictures : undefined}
              />
            </Suspense>
          ) : (
            staticPlaceholder
          )}
        </div>
        <button
          type="button"
          className="bl-icon-button bl-composer-mention"
          data-testid="mention-button"
          title={t('composer.mention', 'Mention (@)')}
          aria-label={t('composer.mention', 'Mention (@)')}
          onClick={() => editor.current?.openMentionMenu()}
        >
          @
        </button>
        <button
          type="button"
          className="bl-icon-button bl-composer-voice"
          data-testid="voice-input"
          title={t('chat_input.voice_input', 'Voice input')}
          aria-label={t('chat_input.voice_input', 'Voice input')}
          onClick={dictation.start}
          disabled={!editorMounted || dictating}
        >
          🎤
        </button>
        <button
          type="button"
          data-testid="send-message"
          onClick={() => editor.current && send(editor.current.getBlocks())}
          disabled={!editorMounted}
        >
          {t('chat_input.send_message', 'Send message')}
        </button>
      </div>
    </div>
  );
}
