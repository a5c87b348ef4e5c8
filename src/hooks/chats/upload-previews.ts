import type { ChatArgument, Message } from '@/js/types';
import type { FilePreview } from '@/hooks/files';

// Messages that stand in for files still uploading into a chat, until the service holds the
// real message of the same id.

export const UPLOADING_FILE = '📁 Uploading file...';
export const UPLOADING_STORY = '📹 Uploading story...';
export const SHARED_FILE = '📁 Shared a File';
export const SHARED_STORY = '📹 Shared a Story';

export interface PreviewInput {
  id: string;
  code: string;
  file: File;
  story: boolean;
  preview: Pick<FilePreview, 'base64' | 'duration'> | null;
  chat: { argument: Exclude<ChatArgument, 'ai'>; id: string };
  authorId: string;
  now?: Date;
}

/** The stand-in message for one upload, at 0 %. */
export function previewMessage({ id, code, file, story, preview, chat, authorId, now = new Date() }: PreviewInput): Message {
  return {
    id,
    body: story ? UPLOADING_STORY : UPLOADING_FILE,
    type: 'file',
    author: { id: authorId },
    file: {
      id: code,
      code,
      name: file.name,
      type: file.type || 'application/octet-stream',
      size: file.size,
      base64: preview?.base64 ?? null,
      duration: preview?.duration ?? null,
      createdAt: now.toISOString(),
      progress: 0,
    },
    createdAt: now.toISOString(),
    [chat.argument]: { id: chat.id },
  } as Message;
}

/** The previews with the one of `id` at `percent` (rounded); others, and their identity, kept. */
export function withProgress(previews: Message[], id: string, percent: number): Message[] {
  return previews.map((m) => (m.id === id && m.file ? { ...m, file: { ...m.file, progress: Math.round(percent) } } : m));
}

/** The previews of one chat that the service does not hold yet. */
export function previewsOfChat(
  previews: readonly Message[],
  argument: ChatArgument,
  chatId: string,
  held: readonly Pick<Message, 'id'>[],
): Message[] {
  const heldIds = new Set(held.map((m) => m.id));
  const chatIdOf = (m: Message) => (m[argument as keyof Message] as { id?: string } | null | undefined)?.id;
  return previews.filter((m) => chatIdOf(m) === chatId && !heldIds.has(m.id));
}
