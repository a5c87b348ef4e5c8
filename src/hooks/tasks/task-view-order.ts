import type { StateType, Task } from '@/js/types';
import { isCompletionState } from './filter-items';
import { calculateNewPosition, sortSubtasks } from './positions';

type Linked = Pick<Task, 'id'> & { parentTask?: { id?: string | null } | null };

/**
 * The task `step` places after (1) or before (-1) `currentId` among the tasks that have a state,
 * in column order (tasks of one column keep the list's order), wrapping at both ends. Null with
 * fewer than two such tasks.
 */
export function neighbourTask<T extends Pick<Task, 'id' | 'stateProject'>>(
  tasks: readonly T[],
  states: readonly Pick<StateType, 'id' | 'position'>[],
  currentId: string,
  step: 1 | -1,
): T | null {
  const order = new Map(states.map((state) => [state.id, state.position ?? 0]));
  const walk = tasks
    .map((task, index) => ({ task, index, column: task.stateProject?.id ? order.get(task.stateProject.id) : undefined }))
    .filter((entry): entry is { task: T; index: number; column: number } => entry.column !== undefined)
    .sort((a, b) => a.column - b.column || a.index - b.index)
    .map((entry) => entry.task);
  if (walk.length < 2) return null;
  const at = walk.findIndex((task) => task.id === currentId);
  if (at < 0) return walk[step === 1 ? 0 : walk.length - 1];
  return walk[(at + step + walk.length) % walk.length];
}

/** The task's ancestors, the top one first; stops at a loop or at an ancestor not in the list. */
export function ancestorsOf<T extends Linked>(tasks: readonly T[], taskId: string): T[] {
  const byId = new Map(tasks.map((task) => [task.id, task]));
  const chain: T[] = [];
  const seen = new Set([taskId]);
  let parentId = byId.get(taskId)?.parentTask?.id;
  while (parentId && !seen.has(parentId)) {
    seen.add(parentId);
    const parent = byId.get(parentId);
    if (!parent) break;
    chain.unshift(parent);
    parentId = parent.parentTask?.id;
  }
  return chain;
}

/** The direct subtasks of a task in their display order. */
export function subtasksOf<T extends Linked & Pick<Task, 'userPosition' | 'createdAt'>>(
  tasks: readonly T[],
  parentId: string,
): T[] {
  return tasks.filter((task) => task.parentTask?.id === parentId).sort(sortSubtasks);
}

/** The state a subtask's tick moves it to: the completion state, else the last; unticking goes to the first. */
export function tickState<S extends Pick<StateType, 'id' | 'value' | 'position'>>(states: readonly S[], done: boolean): S | null {
  const ordered = [...states].sort((a, b) => (a.position ?? 0) - (b.position ?? 0));
  if (!done) return ordered[0] ?? null;
  return ordered.find(isCompletionState) ?? ordered[ordered.length - 1] ?? null;
}

export type Positioned = Pick<Task, 'id' | 'userPosition'>;

/**
 * The positions to send when the subtask shown at `from` moves to `to` (indexes of the display
 * order). When every subtask is placed, only the moved one changes (the list rule). Unplaced
 * subtasks show last but count as 0 in the arithmetic, so a list holding any is renumbered
 * 100, 200, … in its new order instead, sending only the positions that change.
 */
export function subtaskMoves(shown: readonly Positioned[], from: number, to: number): { id: string; position: number }[] {
  const moved = shown[from];
  if (!moved || from === to || to < 0 || to >= shown.length) return [];
  const placed = (task: Positioned) => typeof task.userPosition === 'number' && task.userPosition !== 0;
  // All placed: the display order is the order of the arithmetic.
  if (shown.every(placed)) return [{ id: moved.id, position: calculateNewPosition(shown, from, to, 'userPosition') }];
  const order = shown.filter((task) => task.id !== moved.id);
  order.splice(to, 0, moved);
  return order
    .map((task, index) => ({ id: task.id, position: (index + 1) * 100, before: task.userPosition }))
    .filter((entry) => entry.before !== entry.position)
    .map(({ id, position }) => ({ id, position }));
}
