/** The index one step away, wrapping at either end; the same index when there is nothing to step to. */
export function stepIndex(index: number, count: number, direction: 1 | -1): number {
  if (count <= 1 || index < 0) return index;
  return (index + direction + count) % count;
}

const SCOPES = ['project', 'folder', 'task', 'privat'] as const;
export type GalleryScope = Partial<Record<(typeof SCOPES)[number], string>>;

/** The list a gallery steps through: its category "<scope>:<id>" names it; anything else has none. */
export function galleryScope(category: string | null | undefined): GalleryScope | null {
  const [kind, id] = (category ?? '').split(':');
  return id && (SCOPES as readonly string[]).includes(kind) ? { [kind]: id } : null;
}
