import type { Task } from '@/js/types';

/** A task position field: one per board grouping. */
export type PositionField = 'positionSection' | 'positionDuedate' | 'positionAsignee';

type Positioned = { id: string };

const fieldOf = (item: object | null | undefined, field: string): unknown =>
  (item as Record<string, unknown> | null | undefined)?.[field];

const numberOr = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

/** The highest value of the field among the tasks; 0 for none. */
export function findHighestPosition(tasks: readonly Positioned[] | null | undefined, field: string): number {
  let highest = 0;
  let seen = false;
  for (const task of tasks ?? []) {
    const value = fieldOf(task, field);
    if (typeof value !== 'number' || !Number.isFinite(value)) continue;
    highest = seen ? Math.max(highest, value) : value;
    seen = true;
  }
  return highest;
}

/**
 * The position for a task dropped at `index` of a column's list (the moved task already
 * taken out): one less than the first, one more than the highest, or the mean of its
 * neighbours. A missing position counts as 1. Null when the neighbours are so close that
 * no number lies strictly between them; the column must then be renumbered.
 */
export function boardDropPosition(list: readonly Positioned[], index: number, field: PositionField): number | null {
  if (list.length === 0) return 1;
  if (index <= 0) return numberOr(fieldOf(list[0], field), 1) - 1;
  if (index >= list.length) return findHighestPosition(list, field) + 1;
  const before = numberOr(fieldOf(list[index - 1], field), 1);
  const after = numberOr(fieldOf(list[index], field), 1);
  const mean = (before + after) / 2;
  return mean > Math.min(before, after) && mean < Math.max(before, after) ? mean : null;
}

/** Positions 1 to n for the list with the moved task put at `index`: every task whose position changes. */
export function renumberColumn(
  list: readonly Positioned[],
  index: number,
  movedId: string,
  field: PositionField,
): { id: string; position: number }[] {
  const ids = list.map((task) => task.id);
  ids.splice(Math.max(0, Math.min(index, ids.length)), 0, movedId);
  const current = new Map(list.map((task) => [task.id, fieldOf(task, field)]));
  return ids
    .map((id, order) => ({ id, position: order + 1 }))
    .filter(({ id, position }) => id === movedId || current.get(id) !== position);
}

/**
 * The list rule for spaces and subtasks: sorted by the field (missing as 0), the moved item
 * taken out, then 100 alone, 100 before the first, 100 after the last, or the mean.
 */
export function calculateNewPosition<T extends object>(
  items: readonly T[],
  sourceIndex: number,
  destinationIndex: number,
  field = 'position',
): number {
  const sorted = items.map((item) => numberOr(fieldOf(item, field), 0)).sort((a, b) => a - b);
  sorted.splice(sourceIndex, 1);
  if (sorted.length === 0) return 100;
  if (destinationIndex <= 0) return sorted[0] - 100;
  if (destinationIndex >= sorted.length) return sorted[sorted.length - 1] + 100;
  return (sorted[destinationIndex - 1] + sorted[destinationIndex]) / 2;
}

/** Without position, subtasks go last and the older first; otherwise ascending. */
export function sortSubtasks(a: Pick<Task, 'userPosition' | 'createdAt'>, b: Pick<Task, 'userPosition' | 'createdAt'>): number {
  const left = numberOr(a.userPosition, 0);
  const right = numberOr(b.userPosition, 0);
  if (!left && !right) return new Date(a.createdAt ?? 0).getTime() - new Date(b.createdAt ?? 0).getTime();
  if (!left) return 1;
  if (!right) return -1;
  return left - right;
}
