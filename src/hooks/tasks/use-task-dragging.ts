import { useCallback } from 'react';
import type { StateType } from '@/js/types';
import { useTaskBoardStore } from '@/components/stores';
import { useTaskStateUpdate, type TaskColumn, type TaskGroup } from '@/hooks/states';
import { isNoMove, planTaskDrop, type DropResult } from './task-drop';
import type { TaskVariables } from './task-draft';

/** The board's drop handling: tasks get a new position (and column); states are renumbered. */
export function useTaskDragging(
  group: TaskGroup,
  columns: readonly TaskColumn[],
  sectionStates: readonly StateType[],
  spaceId: string | null,
  updateTask: (variables: TaskVariables) => Promise<unknown>,
) {
  const { reorderColumns } = useTaskStateUpdate(spaceId);
  const handleDragEnd = useCallback(
    async (drop: DropResult) => {
      if (isNoMove(drop) || !drop.destination) return;
      if (drop.type === 'state') {
        // Only states are columns that keep an order; due-date and assignee columns do not move.
        if (group !== 'section' || !spaceId) return;
        await reorderColumns(sectionStates, drop.draggableId, drop.destination.index).catch((error: unknown) =>
          console.error('Reordering the columns failed:', error),
        );
        return;
      }
      const updates = planTaskDrop(drop, group, columns, useTaskBoardStore.getState().columnTasks);
      await Promise.all(updates.map((variables) => updateTask(variables)));
    },
    [group, columns, sectionStates, spaceId, updateTask, reorderColumns],
  );
  return { handleDragEnd };
}
