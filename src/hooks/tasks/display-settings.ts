import type { FilterType } from '@/js/types';

export type DisplayKind = 'task' | 'file' | 'doc' | 'folder';

/** The route's screen category (`tasks`, `files`, `docs`, …), absent when none is open. */
export interface DisplayContext {
  spaceId?: string | null;
  category?: string | null;
}

const OVERVIEW_KEY = 'overview';

export function displayStorageKey(kind: DisplayKind, spaceId?: string | null): string {
  const suffix = kind === 'task' ? 'tasks' : kind === 'file' ? 'files' : 'docs';
  return `filters_${spaceId || OVERVIEW_KEY}_${suffix}`;
}

function defaultGrid(kind: DisplayKind, hasSpace: boolean): boolean {
  if (kind === 'task') return hasSpace;
  return kind === 'doc';
}

export function defaultDisplay(kind: DisplayKind, spaceId?: string | null): FilterType {
  const hasSpace = !!spaceId;
  return {
    search: '',
    grid: defaultGrid(kind, hasSpace),
    filter: 'all',
    group: hasSpace ? 'section' : 'duedate',
    order: 'default',
    asc: true,
    completed: 'week',
  };
}

const GROUPS = new Set(['section', 'duedate', 'assignee']);
const WINDOWS = new Set(['all', 'day', 'week', 'month']);

/** Stored settings merged over the defaults; fields of the wrong kind are ignored. */
export function readStoredDisplay(kind: DisplayKind, spaceId: string | null | undefined, storage: Storage): FilterType {
  const defaults = defaultDisplay(kind, spaceId);
  let stored: unknown;
  try {
    const raw = storage.getItem(displayStorageKey(kind, spaceId));
    stored = raw ? JSON.parse(raw) : undefined;
  } catch {
    return defaults;
  }
  if (!stored || typeof stored !== 'object' || Array.isArray(stored)) return defaults;
  const value = stored as Record<string, unknown>;
  return {
    ...defaults,
    ...(typeof value.grid === 'boolean' && { grid: value.grid }),
    ...(typeof value.filter === 'string' && { filter: value.filter }),
    ...(typeof value.group === 'string' && GROUPS.has(value.group) && { group: value.group as FilterType['group'] }),
    ...(typeof value.order === 'string' && { order: value.order }),
    ...(typeof value.asc === 'boolean' && { asc: value.asc }),
    ...(typeof value.completed === 'string' &&
      WINDOWS.has(value.completed) && { completed: value.completed as FilterType['completed'] }),
  };
}

export function writeStoredDisplay(
  kind: DisplayKind,
  spaceId: string | null | undefined,
  settings: FilterType,
  storage: Storage,
): void {
  const { search: _search, ...stored } = settings;
  void _search;
  try {
    storage.setItem(displayStorageKey(kind, spaceId), JSON.stringify(stored));
  } catch (error) {
    console.warn('Display settings could not be stored:', error);
  }
}

/** The values that hold whatever is stored: the overview is a due-date list, documents a grid. */
export function applyForcedDisplay(kind: DisplayKind, settings: FilterType, context: DisplayContext): FilterType {
  const hasSpace = !!context.spaceId;
  const category = context.category ?? undefined;
  const forceGrid = (!hasSpace && category !== 'files') || (category !== 'tasks' && category !== 'files');
  const group: FilterType['group'] = !hasSpace ? 'duedate' : !category ? 'section' : settings.group;
  return { ...settings, grid: forceGrid ? defaultGrid(kind, hasSpace) : settings.grid, group };
}

/** Whether settings differ from the defaults (the search text aside). */
export function differsFromDefaults(settings: FilterType, defaults: FilterType): boolean {
  return (['grid', 'filter', 'group', 'order', 'asc', 'completed'] as const).some((key) => settings[key] !== defaults[key]);
}
