import type { FilterType, StateType, Task } from '@/js/types';
import { getDueDateCategory } from '@/utils/cache-utils/due-date';
import { buildAssigneeColumns, buildDueDateColumns, taskAssigneeColumnId, type TaskColumn } from '@/hooks/states/columns';
import { filterItems, isCompletionState, matchesSearch, type DisplayItem } from './filter-items';
import { sortTasks } from './column-tasks';

export interface GroupOptions {
  includeUnassigned?: boolean;
  now?: Date;
}

/** Splits one task list into the columns of the grouping at once, each with its tasks and count. */
export function groupTasks(
  tasks: readonly Task[],
  states: readonly StateType[],
  settings: FilterType,
  { includeUnassigned = true, now = new Date() }: GroupOptions = {},
): TaskColumn[] {
  const passes = (task: Task) =>
    filterItems(task as unknown as DisplayItem, settings, now) && matchesSearch(task as unknown as DisplayItem, settings.search);
  const visible = tasks.filter(Boolean).filter(passes);
  const finish = (column: TaskColumn, all: Task[], shown: Task[]): TaskColumn => ({
    ...column,
    tasks: sortTasks(shown as unknown as DisplayItem[], settings) as unknown as Task[],
    nTasks: all.length,
  });

  if (settings.group === 'duedate') {
    const dated = tasks.filter((task) => task && task.project && !isCompletionState(task.stateProject));
    return buildDueDateColumns(includeUnassigned, now).map((column) => {
      const inColumn = (task: Task) => getDueDateCategory(task.deadline, now) === column.value;
      return finish(
        column,
        dated.filter(inColumn),
        visible.filter((task) => dated.includes(task) && inColumn(task)),
      );
    });
  }
  if (settings.group === 'assignee') {
    return buildAssigneeColumns(visible).map((column) => {
      const inColumn = (task: Task) => taskAssigneeColumnId(task) === column.id;
      return finish(
        column,
        tasks.filter((task) => task && inColumn(task)),
        visible.filter(inColumn),
      );
    });
  }
  return states.map((state) => {
    const inColumn = (task: Task) => task.stateProject?.id === state.id;
    return finish(
      state,
      tasks.filter((task) => task && inColumn(task)),
      visible.filter(inColumn),
    );
  });
}
