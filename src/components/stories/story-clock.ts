// The recorder's clock: elapsed time as the dialog shows it, and the ring that fills each minute.

export const STORY_MIME_TYPE = 'video/webm;codecs=vp8';

const two = (value: number) => String(value).padStart(2, '0');

/** 75 000 ms → "00:01:15". Negative or unreadable times read as zero. */
export function formatElapsed(ms: number): string {
  const seconds = Number.isFinite(ms) && ms > 0 ? Math.floor(ms / 1000) : 0;
  return `${two(Math.floor(seconds / 3600))}:${two(Math.floor((seconds % 3600) / 60))}:${two(seconds % 60)}`;
}

/** How full the ring is, 0 to 1: the fraction of the current minute that has passed. */
export function minuteRing(ms: number): number {
  const seconds = Number.isFinite(ms) && ms > 0 ? Math.floor(ms / 1000) : 0;
  return (seconds % 60) / 60;
}

/** What a story is posted into: a chat (its list item, marked to take messages) or a space's files. */
export type StoryTarget =
  { kind: 'chat'; chat: { id: string; type: string } } | { kind: 'files'; projectId: string | null; folderId: string | null };

export function storyTarget(payload: unknown): StoryTarget {
  const value = (payload ?? {}) as Record<string, unknown>;
  if (value.enableMessage && typeof value.id === 'string')
    return { kind: 'chat', chat: { id: value.id, type: String(value.type ?? '') } };
  const text = (key: string) => (typeof value[key] === 'string' && value[key] ? (value[key] as string) : null);
  return { kind: 'files', projectId: text('projectId'), folderId: text('folderId') };
}
