import { createContext, useContext } from 'react';
import type { Task } from '@/js/types';
import type { TaskVariables } from '@/hooks/tasks/task-draft';

/** What a card or row can do on the board; one stable value for the whole screen. */
export interface TaskActions {
  updateTask(variables: TaskVariables): Promise<unknown>;
  openMenu(task: Task, at: { x: number; y: number }): void;
  renamingId: string | null;
  setRenaming(taskId: string | null): void;
}

export const TaskActionsContext = createContext<TaskActions | null>(null);

export function useTaskActions(): TaskActions | null {
  return useContext(TaskActionsContext);
}
