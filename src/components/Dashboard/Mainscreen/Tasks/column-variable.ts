import type { TaskColumn, TaskGroup } from '@/hooks/states';
import type { ColumnVariable } from '@/hooks/tasks';

/** The list argument of a column under each grouping. */
export function columnVariable(group: TaskGroup, column: TaskColumn): ColumnVariable {
  if (group === 'duedate') return { duedate: column.value ?? '' };
  if (group === 'assignee') return { assignees: column.ids ?? [] };
  return { stateProject: column.id };
}
