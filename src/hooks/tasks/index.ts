export { filterItems, matchesSearch, isCompletionState, completedCutoff, type DisplayItem } from './filter-items';
export { sortItems } from './sort-items';
export * from './display-settings';
export { useDisplay, type UseDisplayResult } from './use-display';
export * from './column-tasks';
export { useColumnTasks } from './use-column-tasks';
export { groupTasks } from './group-tasks';
export { useTaskStatesData } from './use-task-states-data';
