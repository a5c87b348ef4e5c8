import type { FilterType, Project, Tag, User } from '@/js/types';

export const ORDER_KEYS = ['default', 'duedate', 'name', 'assignee', 'priority', 'sprint'] as const;
export const ORDER_LABELS: Record<string, string> = {
  default: 'Default',
  duedate: 'Due Date',
  name: 'Name',
  assignee: 'Assignee',
  priority: 'Priority',
  sprint: 'Sprint',
};
export const COMPLETED_LABELS: Record<FilterType['completed'], string> = {
  all: 'All',
  day: 'Yesterday',
  week: 'Last Week',
  month: 'Last Month',
};
export const COMPLETED_CHIPS: Record<Exclude<FilterType['completed'], 'all'>, string> = {
  day: 'yesterday',
  week: 'last week',
  month: 'last month',
};
export const PRIORITY_FILTERS = ['low', 'normal', 'high', 'urgent'] as const;

const capitalise = (value: string) => value.charAt(0).toUpperCase() + value.slice(1);

export interface FilterLookups {
  currentUserId?: string | null;
  users: readonly User[];
  tags: readonly Tag[];
  spaces: readonly Project[];
}

/** The name of the active filter as the chip shows it. */
export function filterChipName(filter: string, lookups: FilterLookups): string {
  const tag = lookups.tags.find((entry) => entry.id === filter);
  if (tag) return tag.name ?? '';
  const user = lookups.users.find((entry) => entry.id === filter);
  if (user) return user.firstname ?? '';
  const space = lookups.spaces.find((entry) => entry.id === filter);
  if (space) return space.name ?? '';
  return capitalise(filter);
}

/** The text of the filter button of the task screen. */
export function taskFilterText(filter: string, lookups: FilterLookups): string {
  if (!filter || filter === 'all') return 'All Tasks';
  if (filter === lookups.currentUserId) return 'My Tasks';
  const user = lookups.users.find((entry) => entry.id === filter);
  if (user) return `Tasks from ${user.firstname ?? ''}`;
  const tag = lookups.tags.find((entry) => entry.id === filter);
  if (tag) return tag.isSprint ? `List ${tag.name ?? ''}` : `Tag ${tag.name ?? ''}`;
  const priority = (PRIORITY_FILTERS as readonly string[]).indexOf(filter);
  if (priority >= 0) return `Priority ${capitalise(filter)}`;
  return capitalise(filter);
}

export function orderChipText(order: string): string {
  return `By ${order === 'duedate' ? 'due date' : order}`;
}
