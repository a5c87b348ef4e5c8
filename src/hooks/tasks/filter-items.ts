import type { FilterType } from '@/js/types';

/** Anything a display filter looks at: tasks, files, folders, documents, tags. */
export type DisplayItem = Record<string, unknown> & { id?: string };

type CompletedWindow = FilterType['completed'];
const WINDOW_DAYS: Record<Exclude<CompletedWindow, 'all'>, number> = { day: 1, week: 7, month: 30 };
const PRIORITY_FILTERS: Record<string, number> = { low: 0, normal: 1, high: 2, urgent: 3 };

export type FilterSettings = Pick<FilterType, 'filter'> & Partial<Pick<FilterType, 'completed'>>;

/** The state that marks a task done, whatever letter case its name is written in. */
export function isCompletionState(state: unknown): boolean {
  const value = (state as { value?: unknown } | null | undefined)?.value;
  return typeof value === 'string' && value.toLowerCase() === 'completed';
}

/** Local midnight at the start of the day `days` before today. */
export function completedCutoff(completed: CompletedWindow, now: Date = new Date()): Date | undefined {
  if (completed === 'all' || !(completed in WINDOW_DAYS)) return undefined;
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() - WINDOW_DAYS[completed]);
}

const idOf = (value: unknown): string | undefined => {
  if (value === null || value === undefined) return undefined;
  if (typeof value === 'string') return value;
  const id = (value as { id?: unknown }).id;
  return id === undefined || id === null ? undefined : String(id);
};

const holdsId = (list: unknown, id: string) => Array.isArray(list) && list.some((entry) => idOf(entry) === id);

function insideCompletedWindow(item: DisplayItem, cutoff: Date): boolean {
  const when = item.completedAt ?? item.updatedAt;
  if (when === null || when === undefined || when === '') return false;
  const time = new Date(when as string).getTime();
  return !Number.isNaN(time) && time >= cutoff.getTime();
}

function matchesFileType(item: DisplayItem, filter: string): boolean | undefined {
  const type = String(item.type ?? '').toLowerCase();
  switch (filter) {
    case 'media':
      return type.includes('image') || type.includes('video');
    case 'document':
      return !(type.includes('image') || type.includes('video'));
    case 'photo':
      return type.includes('image');
    case 'video':
      return type.includes('video');
    case 'pdf':
      return type.includes('pdf');
    case 'text':
      return type.includes('text');
    case 'story':
      return item.category === 'story';
    default:
      return undefined;
  }
}

/** Whether an item passes the completed window and the one filter value of the settings. */
export function filterItems(item: DisplayItem, settings: FilterSettings, now: Date = new Date()): boolean {
  if (item.stateProject && isCompletionState(item.stateProject)) {
    const cutoff = completedCutoff(settings.completed ?? 'all', now);
    if (cutoff && !insideCompletedWindow(item, cutoff)) return false;
  }
  const filter = settings.filter;
  if (!filter || filter === 'all') return true;
  if (filter === 'folder') return !!item.folder;
  if (item.type !== undefined && item.category !== undefined) {
    const matched = matchesFileType(item, filter);
    if (matched !== undefined) return matched;
  }
  if (filter in PRIORITY_FILTERS) return item.priority === PRIORITY_FILTERS[filter];
  return (
    idOf(item.sprint) === filter ||
    holdsId(item.tags, filter) ||
    holdsId(item.users, filter) ||
    idOf(item.author) === filter ||
    idOf(item.project) === filter
  );
}

/** Whether the item's name contains the search text, trimmed and in any letter case. */
export function matchesSearch(item: DisplayItem, search: string | undefined): boolean {
  const wanted = (search ?? '').trim().toLowerCase();
  if (!wanted) return true;
  return String(item.name ?? item.title ?? '')
    .toLowerCase()
    .includes(wanted);
}
