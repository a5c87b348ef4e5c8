// The one way cached lists change: mutation results and live events are filed here.
export type { CacheOrClient, InputRecord } from './common';
export { parseVariantArgs } from './common';
export { getDueDateCategory, DUE_DATE_CATEGORIES, type DueDateCategory } from './due-date';
export {
  updateTaskCache,
  taskBelongsToVariant,
  removeTaskFromCache,
  removeMultipleTasksFromCache,
  removeTaskWithSubtasksFromCache,
  removeTaskEventFromCache,
} from './tasks';
export { updateEventCache, taskToCalendarEntry } from './events';
export {
  updateSpaceCache,
  updateUserCache,
  updatePrivatCache,
  updateGithubInstallationCache,
  updateVideocallCache,
  updateTagCache,
  updateFileCache,
  updateDocCache,
  updateFolderCache,
} from './records';
export {
  updateMessageCache,
  updateLastViewedCache,
  updateReactionCache,
  updateMessageAICache,
  resolveMessageChat,
  type MessageScope,
} from './messages';
export { updateTeamCache } from './teams';
export * from './remove';
export * from './find';
