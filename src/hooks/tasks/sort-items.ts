import { PositionTask, type FilterType } from '@/js/types';
import type { DisplayItem } from './filter-items';

export type SortSettings = Pick<FilterType, 'order' | 'asc'> & Partial<Pick<FilterType, 'group'>>;

const collator = new Intl.Collator(undefined, { sensitivity: 'base' });
const text = (a: string, b: string) => collator.compare(a, b);

function time(value: unknown): number {
  if (value === null || value === undefined || value === '') return 0;
  const parsed = new Date(value as string).getTime();
  return Number.isNaN(parsed) ? 0 : parsed;
}

const newerFirst = (a: unknown, b: unknown) => time(b) - time(a);

function personName(person: unknown): string {
  if (!person || typeof person !== 'object') return '';
  const { firstname, lastname } = person as { firstname?: unknown; lastname?: unknown };
  return [firstname, lastname].filter((part) => typeof part === 'string' && part).join(' ');
}

function assigneeName(item: DisplayItem): string {
  if (Array.isArray(item.users)) return item.users.length ? personName(item.users[0]) : '';
  return personName(item.author);
}

function number(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}

function defaultOrder(a: DisplayItem, b: DisplayItem, group: FilterType['group']): number {
  const kind = a.__typename === b.__typename ? a.__typename : undefined;
  if (kind === 'Folder') return text(String(a.name ?? ''), String(b.name ?? ''));
  if (kind === 'File') return newerFirst(a.createdAt, b.createdAt);
  if (kind === 'Wall') return newerFirst(a.updatedAt, b.updatedAt);
  const field = PositionTask[group] ?? PositionTask.section;
  return number(a[field], 0) - number(b[field], 0);
}

function compareBy(a: DisplayItem, b: DisplayItem, settings: SortSettings): number {
  switch (settings.order) {
    case 'name':
    case 'title':
      return text(String(a.name ?? a.title ?? 'Untitled'), String(b.name ?? b.title ?? 'Untitled'));
    case 'type':
      return text(String(a.type ?? ''), String(b.type ?? ''));
    case 'uploaded':
      return newerFirst(a.createdAt, b.createdAt);
    case 'updated':
      return newerFirst(a.updatedAt, b.updatedAt);
    case 'duedate':
      return time(b.deadline) - time(a.deadline);
    case 'assignee':
    case 'author':
      return text(assigneeName(a), assigneeName(b));
    case 'priority':
      return number(a.priority, 1) - number(b.priority, 1);
    case 'sprint':
      return text(
        String((a.sprint as { name?: unknown } | null)?.name ?? ''),
        String((b.sprint as { name?: unknown } | null)?.name ?? ''),
      );
    case 'shared':
      return Number(!!a.shared) - Number(!!b.shared);
    default:
      return defaultOrder(a, b, settings.group ?? 'section');
  }
}

/** Comparator of the display ordering; `asc` false reverses it. Use with a stable sort. */
export function sortItems(a: DisplayItem, b: DisplayItem, settings: SortSettings): number {
  const result = compareBy(a, b, settings);
  return settings.asc === false ? -result : result;
}
