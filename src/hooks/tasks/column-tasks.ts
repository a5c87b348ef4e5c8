import type { FilterType, Project, Task, User } from '@/js/types';
import { getDueDateCategory } from '@/utils/cache-utils/due-date';
import { filterItems, matchesSearch, type DisplayItem } from './filter-items';
import { sortItems } from './sort-items';

export const TASKS_PAGE_SIZE = 10;
/** The route's list segment for tasks in no list. */
export const NO_LIST = 'unassigned';

/** The one argument that makes a column's list: its state, its due-date category or its assignees. */
export type ColumnVariable = { stateProject: string } | { duedate: string } | { assignees: string[] };

export interface ColumnProcessing {
  listId?: string | null;
  duedate?: string | null;
  settings: FilterType;
  now?: Date;
}

/** Stable ordering with the display comparator. */
export function sortTasks<T extends DisplayItem>(tasks: readonly T[], settings: FilterType): T[] {
  return tasks
    .map((task, index) => ({ task, index }))
    .sort((a, b) => sortItems(a.task, b.task, settings) || a.index - b.index)
    .map(({ task }) => task);
}

/** What a column shows of its loaded tasks: list, due date, filter and search, then the order. */
export function processColumnTasks<T extends Task>(tasks: readonly T[], options: ColumnProcessing): T[] {
  const { listId, duedate, settings, now = new Date() } = options;
  const kept = tasks.filter((task) => {
    if (!task?.stateProject) return false;
    if (listId) {
      if (listId === NO_LIST ? !!task.sprint : task.sprint?.id !== listId) return false;
    }
    if (duedate && duedate !== 'recently' && getDueDateCategory(task.deadline, now) !== duedate) return false;
    const item = task as unknown as DisplayItem;
    return filterItems(item, settings, now) && matchesSearch(item, settings.search);
  });
  return sortTasks(kept as unknown as DisplayItem[], settings) as unknown as T[];
}

/** Tasks with their people and space swapped for the full records; unknown ones stay as fetched. */
export function resolveTaskRecords<T extends Task>(
  tasks: readonly T[],
  usersMap: ReadonlyMap<string, User>,
  spacesMap: ReadonlyMap<string, Project>,
): T[] {
  const user = <U extends { id?: string | null } | null | undefined>(entry: U) => (entry?.id && usersMap.get(entry.id)) || entry;
  return tasks.map((task) => ({
    ...task,
    users: task.users ? (task.users.map(user) as User[]) : task.users,
    followers: task.followers ? (task.followers.map(user) as User[]) : task.followers,
    project: (task.project?.id && spacesMap.get(task.project.id)) || task.project,
    trackingTimes: task.trackingTimes?.map((entry) => ({ ...entry, user: user(entry.user) as User })) ?? task.trackingTimes,
  }));
}
