import type { StateType, Task, User } from '@/js/types';

export type TaskGroup = 'section' | 'duedate' | 'assignee';

/** A board column: a state, or a due-date or assignee column built by the client. */
export type TaskColumn = StateType & { nTasks?: number };

export const NO_ASSIGNEES_COLUMN = 'no-assignees';

function dayFromToday(now: Date, days: number): string {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days, now.getHours(), now.getMinutes()).toISOString();
}

/** The five due-date columns; `unassigned` only where a screen category is open. */
export function buildDueDateColumns(includeUnassigned: boolean, now: Date = new Date()): TaskColumn[] {
  const columns: TaskColumn[] = [
    { id: '1', value: 'today', date: dayFromToday(now, 0) },
    { id: '2', value: 'next7days', date: dayFromToday(now, 7) },
    { id: '3', value: 'overdue', date: dayFromToday(now, -1) },
    { id: '4', value: 'later', date: dayFromToday(now, 14) },
    { id: '5', value: 'unassigned', date: null },
  ].map((column, index) => ({ ...column, icon: 2, position: index + 1 }));
  return includeUnassigned ? columns : columns.slice(0, 4);
}

export function assigneeColumnId(userIds: readonly string[]): string {
  return userIds.length ? [...userIds].sort().join('-') : NO_ASSIGNEES_COLUMN;
}

const userIdsOf = (task: Pick<Task, 'users'>) => (task.users ?? []).map((user) => user?.id).filter((id): id is string => !!id);

/** One column per distinct set of assignees, in order of first appearance. */
export function buildAssigneeColumns(tasks: readonly Task[]): TaskColumn[] {
  const columns = new Map<string, TaskColumn>();
  for (const task of tasks) {
    const ids = userIdsOf(task);
    const id = assigneeColumnId(ids);
    if (columns.has(id)) continue;
    const users = (task.users ?? []).filter(Boolean) as User[];
    columns.set(id, {
      id,
      value: users.length ? users.map((user) => user.firstname ?? '').join(', ') : 'No Assignees',
      icon: 6,
      position: task.positionAsignee ?? null,
      users,
      ids,
    });
  }
  return [...columns.values()];
}

/** The column a task falls into under an assignee grouping. */
export function taskAssigneeColumnId(task: Pick<Task, 'users'>): string {
  return assigneeColumnId(userIdsOf(task));
}

const TRANSLATED_TITLES: Record<string, string> = {
  today: 'Today',
  next7days: 'Next 7 Days',
  overdue: 'Overdue',
  later: 'Later',
  unassigned: 'No Due Date',
};

/** The translation key and English text of a column title; other names are shown unchanged. */
export function columnTitle(value: string | null | undefined): { key?: string; text: string } {
  const name = value ?? '';
  if (Object.prototype.hasOwnProperty.call(TRANSLATED_TITLES, name)) {
    return { key: `taskmanagement.${name}`, text: TRANSLATED_TITLES[name] };
  }
  return { text: name };
}

/** The empty-column picture, numbered by the state's position up to 5. */
export function emptyStatePicture(position: number | null | undefined): string {
  const n = Math.min(Math.max(Math.trunc(position ?? 1), 1), 5);
  return `/images/collages/StateTask${n}.svg`;
}

/** Position for a new state: after the highest one, or 1 in a space without states. */
export function nextStatePosition(states: readonly Pick<StateType, 'position'>[]): number {
  let highest = 0;
  for (const state of states) if (typeof state.position === 'number' && state.position > highest) highest = state.position;
  return highest + 1;
}

/** The states after moving one to a new index, numbered 1, 2, 3 … in the new order. */
export function reorderStates<T extends StateType>(states: readonly T[], stateId: string, toIndex: number): T[] {
  const from = states.findIndex((state) => state.id === stateId);
  if (from < 0) return states.map((state, index) => ({ ...state, position: index + 1 }));
  const next = states.slice();
  const [moved] = next.splice(from, 1);
  next.splice(Math.max(0, Math.min(toIndex, next.length)), 0, moved);
  return next.map((state, index) => ({ ...state, position: index + 1 }));
}
