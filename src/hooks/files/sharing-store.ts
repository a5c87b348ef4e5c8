import { create } from 'zustand';
import type { File as FileRecord } from '@/js/types';

/** The file whose sharing dialog is open; the dialog itself is mounted by the modal host. */
export const useFileSharingStore = create<{ file: FileRecord | null; open(file: FileRecord | null): void }>()((set) => ({
  file: null,
  open: (file) => set({ file }),
}));

export function useFileSharing() {
  const open = useFileSharingStore((state) => state.open);
  return { handleFileSharing: open };
}

/** The public page of a shared file. */
export const publicFileLink = (origin: string, fileId: string) => `${origin}/share/media/${fileId}`;

/** The link a file's menu copies: its public page when shared, else its place in the workspace. */
export function fileLink(origin: string, file: Pick<FileRecord, 'id' | 'shared' | 'project' | 'folder'>): string {
  if (file.shared) return publicFileLink(origin, file.id);
  const space = file.project?.id ?? 'overview';
  const folder = file.folder?.id ? `${file.folder.id}/` : '';
  return `${origin}/${space}/files/${folder}?f=${file.id}`;
}
