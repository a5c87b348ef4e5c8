import { create } from 'zustand';
import type { Project, StateType, Task, Team } from '@/js/types';
import { countSubtasksByParent, sumSubtaskCounts, type SubtaskCounts, type TaskWithParent } from './subtask-counts';

export interface TaskBoardFields {
  spacesMap: Record<string, Project>;
  team: Team | null;
  projectStates: StateType[];
  sectionStates: StateType[];
  projectId: string | null;
  /** Changed in place by the columns and read at drop time; never a reason to redraw. */
  columnTasks: Record<string, Task[]>;
  subtaskCounts: SubtaskCounts;
  setModal: ((...args: never[]) => unknown) | null;
  updateTask: ((...args: never[]) => unknown) | null;
  moveProject: ((...args: never[]) => unknown) | null;
}

export interface TaskBoardStoreState extends TaskBoardFields {
  hydrate: (fields: Partial<TaskBoardFields>) => void;
  updateColumnSubtaskCounts: (columnId: string, tasks: readonly TaskWithParent[]) => void;
}

// Per-column partial counts live outside the store so that only their sum is observed.
const partialCountsByColumn = new Map<string, SubtaskCounts>();

export const useTaskBoardStore = create<TaskBoardStoreState>()((set) => ({
  spacesMap: {},
  team: null,
  projectStates: [],
  sectionStates: [],
  projectId: null,
  columnTasks: {},
  subtaskCounts: {},
  setModal: null,
  updateTask: null,
  moveProject: null,
  hydrate: (fields) => set(fields),
  updateColumnSubtaskCounts: (columnId, tasks) => {
    if (tasks.length === 0) partialCountsByColumn.delete(columnId);
    else partialCountsByColumn.set(columnId, countSubtasksByParent(tasks));
    set({ subtaskCounts: sumSubtaskCounts(partialCountsByColumn.values()) });
  },
}));
