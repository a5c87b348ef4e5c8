import {
  getCache,
  hasOwn,
  idOf,
  modifyRootList,
  patchRecord,
  referenceFor,
  entryHasId,
  type CacheOrClient,
  type InputRecord,
} from './common';

function toIsoOrNull(deadline: unknown): string | null {
  if (deadline === null || deadline === undefined || deadline === '') return null;
  const date = new Date(deadline as string);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

/** The calendar entry that stands for a task with a deadline. */
export function taskToCalendarEntry(task: InputRecord): Record<string, unknown> {
  const when = toIsoOrNull(task.deadline);
  return {
    calendar: 'tasks',
    description: null,
    location: String(task.id),
    title: task.name ?? null,
    start: when,
    end: when,
    startDate: when,
    endDate: when,
    recurrence: null,
    project: task.project ?? null,
  };
}

/**
 * Takes a task (kept as a plain calendar entry of `getEventsTasks`, found by `location`)
 * or a calendar event (an `Event` record of `getEvents`).
 */
export function updateEventCache(target: CacheOrClient, input: InputRecord | null | undefined): void {
  try {
    if (!input) return;
    const cache = getCache(target);
    if (hasOwn(input, 'name') && hasOwn(input, 'deadline') && hasOwn(input, 'id')) {
      const entry = taskToCalendarEntry(input);
      const location = entry.location as string;
      modifyRootList(cache, 'getEventsTasks', (list, details) => {
        const entries = list as unknown[];
        const index = entries.findIndex((item) => idOf(details.readField('location', item as never)) === location);
        if (index < 0) return [...entries, entry];
        const next = entries.slice();
        next[index] = entry;
        return next;
      });
      return;
    }
    if (input.id === undefined || input.id === null) return;
    const id = String(input.id);
    patchRecord(cache, 'Event', input);
    modifyRootList(cache, 'getEvents', (list, details) => {
      const entries = list as unknown[];
      if (entries.some((item) => entryHasId(item, id, details))) return list;
      const reference = referenceFor('Event', input, details);
      return reference ? [reference, ...entries] : list;
    });
  } catch (error) {
    console.error('Error updating event cache:', error);
  }
}
