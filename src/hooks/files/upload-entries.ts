import { create } from 'zustand';

// The upload widget's list: one entry per running or failed upload, keyed by the upload's code.

export type UploadIcon = string;

export interface UploadEntry {
  code: string;
  name: string;
  type: string;
  /** 1 when pending, rising to 100 while the bytes travel. */
  progress: number;
  failed: boolean;
}

export type UploadEvent =
  | { kind: 'started'; code: string; name: string; type: string }
  | { kind: 'progress'; code: string; percent: number }
  | { kind: 'saved'; code: string }
  | { kind: 'failed'; code: string }
  | { kind: 'dismissed'; code: string }
  | { kind: 'closed' };

export const isInProgress = (entry: UploadEntry) => !entry.failed && entry.progress < 100;

/**
 * The list after one event. Events about an entry that is gone (dismissed by the user while its
 * transfer went on) change nothing; progress never moves backwards and stays between 1 and 100;
 * closing is refused while any entry is still in progress.
 */
export function applyUploadEvent(entries: readonly UploadEntry[], event: UploadEvent): readonly UploadEntry[] {
  switch (event.kind) {
    case 'started':
      return [
        ...entries.filter((e) => e.code !== event.code),
        { code: event.code, name: event.name, type: event.type, progress: 1, failed: false },
      ];
    case 'progress':
      return entries.map((e) =>
        e.code === event.code && !e.failed ? { ...e, progress: Math.min(100, Math.max(e.progress, event.percent)) } : e,
      );
    case 'saved':
    case 'dismissed':
      return entries.filter((e) => e.code !== event.code);
    case 'failed':
      return entries.map((e) => (e.code === event.code ? { ...e, failed: true } : e));
    case 'closed':
      return entries.some(isInProgress) ? entries : [];
  }
}

interface UploadEntriesState {
  entries: readonly UploadEntry[];
  dispatch(event: UploadEvent): void;
}

export const useUploadEntries = create<UploadEntriesState>()((set) => ({
  entries: [],
  dispatch: (event) => set((state) => ({ entries: applyUploadEvent(state.entries, event) })),
}));
