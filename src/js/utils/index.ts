export { ObjectId } from './objectId';
export { validateEmail } from './validateEmail';
export { formatBytes } from './formatBytes';
export {
  checkEvent,
  checkEventDay,
  sortcalendar,
  durationDiff,
  initialTime,
  calculateStartEndDates,
  entryStart,
  entryEnd,
  clockText,
} from './calendar-dates';
export type { DatedEntry } from './calendar-dates';
export { setRecurringEvents, recurrenceCopies } from './recurrence';
