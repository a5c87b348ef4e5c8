import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType } from '@/js/types';
import { feedUploadInput, triggerFileUpload, type PickedFile } from '@/hooks/files';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { dropFailures, type DropFailure, type DropFailureKind } from './drop-failures';
import { useChatUpload } from './use-chat-upload';

export interface DragDropOptions {
  /** Takes the files when no chat is given; without it they go to the upload widget. */
  onDrop?(files: File[]): void;
  accept?: string;
  maxFiles?: number;
  maxSize?: number;
  /** Hears each refusal instead of the toast. */
  onError?(message: string, failure: DropFailure): void;
  /** The chat the dropped files are sent into. */
  chatData?: Pick<ChatItemType, 'id' | 'type'>;
  useToastErrors?: boolean;
}

const NO_CHAT = { id: '', type: 'ai' } as const;

/** Files dropped onto a chat or a page: checked first, then sent, handed on or uploaded. */
export function useDragDrop({ onDrop, accept, maxFiles, maxSize, onError, chatData, useToastErrors = false }: DragDropOptions) {
  const { t } = useTranslation('global');
  // Without a chat the upload hook is idle: its sender refuses assistant chats and sends nothing.
  const { onUploadImage } = useChatUpload(chatData ?? NO_CHAT);
  const isDropDisabled = chatData?.type === 'ai';

  const messageOf = useCallback(
    (kind: DropFailureKind) =>
      ({
        ai_chat_no_files: t('errors.ai_chat_no_files', 'File uploads are not supported in AI chat'),
        too_many_files: t('errors.too_many_files', 'Too many files'),
        file_too_large: t('errors.file_too_large', 'File is too large'),
        file_invalid_type: t('errors.file_invalid_type', 'Invalid file type'),
      })[kind],
    [t],
  );

  /** Reports every refusal; true when the files may go on. */
  const validateFiles = useCallback(
    (files: readonly File[]) => {
      const failures = dropFailures(files, { chatType: chatData?.type, maxFiles, maxSize, accept });
      for (const failure of failures) {
        const message = messageOf(failure.kind);
        if (onError) onError(message, failure);
        else if (useToastErrors)
          dispatchToast({
            variant: 'error',
            title: t('errors.upload_failed', 'Upload Failed'),
            description: failure.fileName ? `${message}: ${failure.fileName}` : message,
          });
        else console.warn(`Drop refused: ${message}`, failure.fileName ?? '');
      }
      return failures.length === 0;
    },
    [chatData?.type, maxFiles, maxSize, accept, messageOf, onError, useToastErrors, t],
  );

  const handleDrop = useCallback(
    (files: File[]) => {
      if (files.length === 0 || !validateFiles(files)) return;
      if (chatData) void onUploadImage(files as PickedFile[]);
      else if (onDrop) onDrop(files);
      else feedUploadInput(files);
    },
    [validateFiles, chatData, onUploadImage, onDrop],
  );

  const getDropIndicatorText = useCallback(
    () =>
      isDropDisabled
        ? t('chats.ai_no_files', 'AI chat does not support file uploads')
        : t('chats.drop_files_here', 'Drop files here'),
    [isDropDisabled, t],
  );

  return { handleDrop, triggerFileSelect: triggerFileUpload, validateFiles, getDropIndicatorText, isDropDisabled };
}
