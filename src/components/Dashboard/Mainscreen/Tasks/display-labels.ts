import type { TFunction } from 'i18next';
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
/** The completed-task windows with their table keys and English texts. */
export const COMPLETED_LABELS: Record<FilterType['completed'], [string, string]> = {
  all: ['taskmanagement.display.all', 'All'],
  day: ['taskmanagement.display.yesterday', 'Yesterday'],
  week: ['taskmanagement.display.lastweek', 'Last Week'],
  month: ['taskmanagement.display.lastmonth', 'Last Month'],
};
export const COMPLETED_CHIPS: Record<Exclude<FilterType['completed'], 'all'>, [string, string]> = {
  day: ['taskmanagement.display.completed_day', 'Completed yesterday'],
  week: ['taskmanagement.display.completed_week', 'Completed last week'],
  month: ['taskmanagement.display.completed_month', 'Completed last month'],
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

const PRIORITY_NAMES: Record<string, string> = { low: 'Low', normal: 'Normal', high: 'High', urgent: 'Urgent' };

/** A priority filter's name in the interface language. */
export function priorityName(priority: string, t: TFunction): string {
  return t(`task_actions.${priority}`, PRIORITY_NAMES[priority] ?? capitalise(priority));
}

/** The text of the filter button of the task screen. */
export function taskFilterText(filter: string, lookups: FilterLookups, t: TFunction): string {
  if (!filter || filter === 'all') return t('taskmanagement.alltasks', 'All Tasks');
  if (filter === lookups.currentUserId) return t('taskmanagement.display.mytasks', 'My Tasks');
  const user = lookups.users.find((entry) => entry.id === filter);
  if (user) return t('taskmanagement.display.tasksfrom', 'Tasks from {{name}}', { name: user.firstname ?? '' });
  const tag = lookups.tags.find((entry) => entry.id === filter);
  if (tag)
    return tag.isSprint
      ? t('taskmanagement.display.listnamed', 'List {{name}}', { name: tag.name ?? '' })
      : t('taskmanagement.display.tagnamed', 'Tag {{name}}', { name: tag.name ?? '' });
  if ((PRIORITY_FILTERS as readonly string[]).includes(filter))
    return t('taskmanagement.display.prioritynamed', 'Priority {{name}}', { name: priorityName(filter, t) });
  return capitalise(filter);
}

const ORDER_CHIPS: Record<string, string> = {
  default: 'By default',
  duedate: 'By due date',
  name: 'By name',
  assignee: 'By assignee',
  priority: 'By priority',
  sprint: 'By sprint',
};

export function orderChipText(order: string, t: TFunction): string {
  return t(`taskmanagement.display.by_${order}`, ORDER_CHIPS[order] ?? `By ${order}`);
}
