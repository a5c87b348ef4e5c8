export * from './columns';
export * from './state-styles';
export { useTaskColumns, useSpaceStates, type UseTaskColumnsOptions } from './use-task-columns';
export { useTaskStateCreate } from './use-task-state-create';
export { useTaskStateUpdate, type StateChange } from './use-task-state-update';
export { useTaskStateDelete } from './use-task-state-delete';
export { writeCachedStates } from './state-cache';
