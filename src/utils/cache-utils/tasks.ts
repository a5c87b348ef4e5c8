import { gql, type ApolloCache } from '@apollo/client';
import { getDueDateCategory } from './due-date';
import {
  entryHasId,
  evictRecord,
  getCache,
  hasOwn,
  idOf,
  isDeletion,
  modifyRootField,
  modifyRootList,
  patchRecord,
  reconcileEntry,
  referenceFor,
  toStoreValue,
  type CacheOrClient,
  type Details,
  type InputRecord,
} from './common';
import { removeItemFromCache, removeMultipleItemsFromCache } from './remove';

const TASK_LISTS = 'getTasksNew';

/** Whether a task belongs to a `getTasksNew` variant, judged by its grouping arguments. */
export function taskBelongsToVariant(
  task: Record<string, unknown>,
  args: Record<string, unknown>,
  now: Date = new Date(),
): boolean {
  if (hasOwn(args, 'stateProject')) return idOf(task.stateProject) === idOf(args.stateProject);
  if (hasOwn(args, 'duedate')) {
    if (args.duedate === 'recently') return true;
    return getDueDateCategory(task.deadline, now) === args.duedate;
  }
  if (hasOwn(args, 'assignees')) {
    const wanted = Array.isArray(args.assignees) ? args.assignees.map(String) : [];
    const users = Array.isArray(task.users) ? task.users.map(idOf).filter((id): id is string => !!id) : [];
    const have = new Set(users);
    const want = new Set(wanted);
    return have.size === want.size && [...want].every((id) => have.has(id));
  }
  return true;
}

const TOTAL_TRACKED = gql`
  fragment TaskTotalTrackedTime on Task {
    totalTrackedTime
  }
`;

function sumInputDurations(entries: unknown[]): number {
  return entries.reduce<number>((total, entry) => {
    const duration = Number((entry as { duration?: unknown } | null)?.duration);
    return Number.isFinite(duration) ? total + duration : total;
  }, 0);
}

function totalDuration(entries: unknown[], details: Details): number {
  let total = 0;
  for (const entry of entries) {
    const duration = Number(details.readField('duration', entry as never) ?? (entry as { duration?: unknown })?.duration);
    if (Number.isFinite(duration)) total += duration;
  }
  return total;
}

/**
 * Files a task as the service returned it: patches the record, then makes it leave or
 * enter every stored board list according to its state, due date and assignees.
 */
export function updateTaskCache(target: CacheOrClient, task: InputRecord | null | undefined): void {
  try {
    if (!task || task.id === undefined || task.id === null) {
      console.warn('updateTaskCache called without task.id - this should not happen');
      return;
    }
    const cache = getCache(target);
    const id = String(task.id);
    if (isDeletion(task)) {
      removeItemFromCache(cache, id, TASK_LISTS, 'Task');
      return;
    }
    let trackedTotal: number | undefined;
    const stored = patchRecord(cache, 'Task', task, (fieldName, value, details) => {
      const next = toStoreValue(value, details, fieldName);
      if (fieldName === 'trackingTimes' && Array.isArray(next)) trackedTotal = totalDuration(next, details);
      return next;
    });
    if (stored && Array.isArray(task.trackingTimes)) {
      const total = trackedTotal ?? sumInputDurations(task.trackingTimes);
      cache.writeFragment({
        id: cache.identify({ __typename: 'Task', id } as never),
        fragment: TOTAL_TRACKED,
        data: { __typename: 'Task', totalTrackedTime: total },
      });
    }
    const effective: Record<string, unknown> = { ...task, ...(stored ?? {}) };
    const now = new Date();
    modifyRootList(cache, TASK_LISTS, (list, details, args) =>
      reconcileEntry(list as unknown[], id, taskBelongsToVariant(effective, args, now), details, () =>
        referenceFor('Task', task, details),
      ),
    );
    modifyRootField(cache, 'getTask', (value, details, args) =>
      idOf(args.id) === id ? referenceFor('Task', task, details) : value,
    );
  } catch (error) {
    console.error('Error updating task cache:', error);
  }
}

export function removeTaskFromCache(cache: ApolloCache, id: string): void {
  removeItemFromCache(cache, id, TASK_LISTS, 'Task');
}

export function removeMultipleTasksFromCache(cache: ApolloCache, ids: readonly string[]): void {
  removeMultipleItemsFromCache(cache, ids, TASK_LISTS, 'Task');
}

/** Removes a task and its subtasks from the board lists; only the task's record is evicted. */
export function removeTaskWithSubtasksFromCache(cache: ApolloCache, taskId: string): void {
  try {
    const id = String(taskId);
    modifyRootList(cache, TASK_LISTS, (list, details) => {
      const entries = list as unknown[];
      const kept = entries.filter((entry) => {
        if (entryHasId(entry, id, details)) return false;
        return idOf(details.readField('parentTask', entry as never)) !== id;
      });
      return kept.length === entries.length ? list : kept;
    });
    evictRecord(cache, 'Task', id);
    cache.gc();
  } catch (error) {
    console.error(`Error removing task ${taskId} with its subtasks from cache:`, error);
  }
}

/** Drops the calendar entries that stand for this task. */
export function removeTaskEventFromCache(cache: ApolloCache, taskId: string): void {
  try {
    const id = String(taskId);
    modifyRootList(cache, 'getEventsTasks', (list, details) => {
      const entries = list as unknown[];
      const kept = entries.filter((entry) => idOf(details.readField('location', entry as never)) !== id);
      return kept.length === entries.length ? list : kept;
    });
  } catch (error) {
    console.error(`Error removing task event ${taskId} from cache:`, error);
  }
}
