import type { File as FileRecord } from '@/js/types';
import type { FileChange } from './use-file-update';

/** The drag payload type of a file card: its id. Desktop files carry "Files" instead. */
export const FILE_DRAG_TYPE = 'application/x-brisklane-file';

/** The file a drag moves: the first of the selection when the dragged card is in it, else that card. */
export function draggedFile<T extends { id: string }>(card: T, selection: readonly T[]): T {
  return selection.some((file) => file.id === card.id) ? selection[0] : card;
}

export type DropTarget = { folder: string } | { space: string };

/** The change a drop asks for, or null when the file is already where it was dropped. */
export function dropChange(file: Pick<FileRecord, 'id' | 'folder' | 'project'>, target: DropTarget): FileChange | null {
  if ('folder' in target) return file.folder?.id === target.folder ? null : { file: file.id, folder: target.folder };
  if (file.project?.id === target.space && !file.folder?.id) return null;
  return { file: file.id, project: target.space, folder: null };
}
