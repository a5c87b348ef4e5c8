// Where uploads are stored: the path asked to be signed is also the record's location.

/** A fresh version-4 UUID, the code of one upload. */
export function newUploadCode(): string {
  return crypto.randomUUID();
}

/** Files screen and task detail uploads: `<team>/<space>/files/<code>`. */
export function spaceFilePath(teamId: string, spaceId: string, code: string): string {
  return `${teamId}/${spaceId}/files/${code}`;
}

/**
 * Pictures and files put into an editor's blocks, documents and task descriptions alike:
 * `<team>/docs/<space>/<room>/<code>`. The room segment is what lets a shared document's
 * public page vouch for its own pictures.
 */
export function editorFilePath(teamId: string, spaceId: string, room: string, code: string): string {
  return `${teamId}/docs/${spaceId}/${room}/${code}`;
}

const CHAT_FOLDERS = { privat: 'privates', project: 'projects', task: 'tasks', meetingroom: 'meetingrooms' } as const;
export type ChatFolderKind = keyof typeof CHAT_FOLDERS;

/** Files sent into a chat: `<team>/<privates|projects|tasks|meetingrooms>/<chat>/<code>`. */
export function chatFilePath(teamId: string, kind: ChatFolderKind, chatId: string, code: string): string {
  return `${teamId}/${CHAT_FOLDERS[kind]}/${chatId}/${code}`;
}
