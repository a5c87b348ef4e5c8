// The answers the client expects from the service, shown until the real ones arrive.
import * as taskResponses from './task-responses';
import * as tagResponses from './tag-responses';
import * as timeEntryResponses from './time-entry-responses';

export { EMPTY_DOCUMENT, type TaskDraft } from './task-responses';

export const optimisticResponses = {
  setTask: taskResponses.setTask,
  ediTask: taskResponses.ediTask,
  duplicateTask: taskResponses.duplicateTask,
  delTask: taskResponses.delTask,
  followTask: taskResponses.followTask,
  unfollowTask: taskResponses.unfollowTask,
  setTag: tagResponses.setTag,
  ediTag: tagResponses.ediTag,
  delTag: tagResponses.delTag,
  addTimeEntry: timeEntryResponses.addTimeEntry,
  removeTimeEntry: timeEntryResponses.removeTimeEntry,
};
