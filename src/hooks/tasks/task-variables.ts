import { PositionTask, type Task } from '@/js/types';
import type { TaskColumn, TaskGroup } from '@/hooks/states';
import { findHighestPosition } from './positions';

export const TASK_COLORS = ['#FB8C72', '#34D7F8', '#D867C7', '#FBD067', '#47A1ED', '#4ED297', '#D5E1E4'] as const;

/** A random colour for a task made by quick-add. */
export function rcolor(random: () => number = Math.random): string {
  return TASK_COLORS[Math.floor(random() * TASK_COLORS.length) % TASK_COLORS.length];
}

function localMidnight(now: Date, days: number): Date {
  return new Date(now.getFullYear(), now.getMonth(), now.getDate() + days);
}

const DUE_DATE_OFFSETS: Record<string, number> = { overdue: -1, today: 0, next7days: 7, later: 14 };

/**
 * The due date a task takes when dropped on a due-date column: local midnight of the
 * column's day, or null for the column without due date.
 */
export function dueDateForColumn(category: string | null | undefined, now: Date = new Date()): string | null {
  const offset = category ? DUE_DATE_OFFSETS[category] : undefined;
  return offset === undefined ? null : localMidnight(now, offset).toISOString();
}

export interface QuickAddInput {
  name: string;
  group: TaskGroup;
  column: TaskColumn;
  /** The tasks loaded in the column. */
  tasks: readonly Task[];
  spaceId: string | null;
  personalSpaceId: string | null;
  listId: string | null;
  userId: string | undefined;
  /** The space's first state, where a task made outside the section grouping lands. */
  firstStateId?: string | null;
  id: string;
  color: string;
  now?: Date;
}

/** The variables of a task made from a column's quick-add field: last in its column under every grouping. */
export function quickAddVariables(input: QuickAddInput) {
  const { group, column, tasks, now = new Date() } = input;
  const positions = Object.fromEntries(
    Object.values(PositionTask).map((field) => [field, tasks.length ? findHighestPosition(tasks, field) + 1 : 1]),
  ) as Record<(typeof PositionTask)[keyof typeof PositionTask], number>;
  let deadline: string | null = null;
  if (group === 'duedate') deadline = column.value === 'today' ? now.toISOString() : dueDateForColumn(column.value, now);
  let users: string[];
  if (group === 'assignee') users = column.ids ?? [];
  else users = input.userId ? [input.userId] : [];
  return {
    id: input.id,
    name: input.name,
    ...positions,
    deadline,
    users,
    ...(group === 'section' ? { stateProject: column.id } : input.firstStateId ? { stateProject: input.firstStateId } : {}),
    sprint: input.listId && input.listId !== 'unassigned' ? input.listId : null,
    project: input.spaceId ?? input.personalSpaceId,
    length: { hours: 0, days: 0, weeks: 0 },
    color: input.color,
  };
}

/** What a drop sends besides the position: the state, due date or assignees of the column. */
export function dropVariables(group: TaskGroup, column: TaskColumn, now: Date = new Date()) {
  if (group === 'duedate') return { deadline: dueDateForColumn(column.value, now) };
  if (group === 'assignee') return { users: column.ids ?? [] };
  return { stateProject: column.id };
}
