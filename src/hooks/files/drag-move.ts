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

/** The drag payload type of a document card: its id. */
export const DOC_DRAG_TYPE = 'application/x-brisklane-doc';

/** A file or document carried by a drag inside the page. */
export interface DraggedItem {
  type: 'File' | 'Wall';
  id: string;
}

const PAYLOADS = [
  [FILE_DRAG_TYPE, 'File'],
  [DOC_DRAG_TYPE, 'Wall'],
] as const;

/** The kinds a drag carries, readable while it is under way (payloads are only readable on drop). */
export function draggedKinds(types: readonly string[]): DraggedItem['type'][] {
  return PAYLOADS.filter(([mime]) => types.includes(mime)).map(([, type]) => type);
}

/** The file or document a drop carries, or null when it carries neither. */
export function draggedItem(data: Pick<DataTransfer, 'types' | 'getData'>): DraggedItem | null {
  for (const [mime, type] of PAYLOADS) {
    const id = Array.from(data.types).includes(mime) ? data.getData(mime) : '';
    if (id) return { type, id };
  }
  return null;
}

/** The document change a drop asks for, or null when it is already where it was dropped. */
export function docDropChange(
  doc: { id: string; folder?: { id?: string | null } | null; project?: { id?: string | null } | null },
  target: DropTarget,
): { wall: string; folder?: string | null; project?: string } | null {
  if ('folder' in target) return doc.folder?.id === target.folder ? null : { wall: doc.id, folder: target.folder };
  if (doc.project?.id === target.space && !doc.folder?.id) return null;
  return { wall: doc.id, project: target.space, folder: null };
}
