import { PositionTask, type Task } from '@/js/types';
import type { TaskColumn, TaskGroup } from '@/hooks/states';
import { boardDropPosition, renumberColumn } from './positions';
import type { TaskVariables } from './task-draft';
import { dropVariables } from './task-variables';

export interface DropResult {
  draggableId: string;
  type: 'state' | 'task';
  source: { droppableId: string; index: number };
  destination?: { droppableId: string; index: number } | null;
}

/** Nothing moves when the item is dropped outside any column or where it was. */
export function isNoMove(drop: DropResult): boolean {
  const { source, destination } = drop;
  return !destination || (destination.droppableId === source.droppableId && destination.index === source.index);
}

/**
 * The updates a task drop sends: the moved task's new position with its new state, due date
 * or assignees, and, only when the neighbours leave no room between them, the renumbered
 * positions of the other tasks in the destination column.
 */
export function planTaskDrop(
  drop: DropResult,
  group: TaskGroup,
  columns: readonly TaskColumn[],
  columnTasks: Readonly<Record<string, readonly Task[]>>,
  now: Date = new Date(),
): TaskVariables[] {
  if (drop.type !== 'task' || isNoMove(drop) || !drop.destination) return [];
  const destination = columns.find((column) => column.id === drop.destination?.droppableId);
  if (!destination) return [];
  const field = PositionTask[group];
  const sameColumn = drop.source.droppableId === destination.id;
  const list = (columnTasks[destination.id] ?? []).filter((task) => task.id !== drop.draggableId);
  const index = drop.destination.index;
  const moved = { id: drop.draggableId, ...(sameColumn ? {} : dropVariables(group, destination, now)) };
  const position = boardDropPosition(list, index, field);
  if (position !== null) return [{ ...moved, [field]: position }];
  const renumbered = renumberColumn(list, index, drop.draggableId, field);
  return renumbered.map(({ id, position: next }) =>
    id === drop.draggableId ? { ...moved, [field]: next } : { id, [field]: next },
  );
}
