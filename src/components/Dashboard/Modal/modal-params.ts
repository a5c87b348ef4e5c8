import type { ModalType } from '@/components/stores/useDashboardStore';

/** What a dashboard address's query asks the modal host to open. */
export type QueryModal = { kind: 'task'; taskId: string } | { kind: 'gallery'; fileId: string } | null;

/**
 * `t` opens a task unless the task dialog is already open; otherwise `f` opens a file in the
 * gallery. A task and a file together open the task only. Blank values open nothing.
 */
export function modalFromQuery(search: string, openModal: ModalType | null | undefined): QueryModal {
  const query = new URLSearchParams(search);
  const taskId = query.get('t');
  if (taskId !== null) return taskId && openModal !== 'task' ? { kind: 'task', taskId } : null;
  const fileId = query.get('f');
  return fileId ? { kind: 'gallery', fileId } : null;
}
