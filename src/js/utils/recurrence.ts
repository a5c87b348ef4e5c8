import type { EventType } from '@/js/types';

function moveDays(iso: Date | string | null | undefined, days: number): string | null | undefined {
  if (iso === null || iso === undefined || iso === '') return iso as null | undefined;
  const date = new Date(iso);
  // Calendar days in local time, so that a copy keeps its clock time across a daylight-saving change.
  date.setDate(date.getDate() + days);
  return date.toISOString();
}

function moveMonths(iso: Date | string | null | undefined, months: number, day: number): string | null | undefined {
  if (iso === null || iso === undefined || iso === '') return iso as null | undefined;
  const base = new Date(iso);
  const target = new Date(base.getFullYear(), base.getMonth() + months, 1, base.getHours(), base.getMinutes());
  const lastDay = new Date(target.getFullYear(), target.getMonth() + 1, 0).getDate();
  target.setDate(Math.min(day, lastDay));
  return target.toISOString();
}

const COPIES = { Daily: 62, Weekly: 23, Monthly: 11, Weekdays: 45 } as const;

/** The copies of one event by its recurrence; none for any other value. */
export function recurrenceCopies(event: EventType): EventType[] {
  const copies: EventType[] = [];
  switch (event.recurring) {
    case 'Daily':
      for (let i = 1; i <= COPIES.Daily; i++)
        copies.push({ ...event, startDate: moveDays(event.startDate, i), endDate: moveDays(event.endDate, i), day: i });
      break;
    case 'Weekly':
      for (let i = 1; i <= COPIES.Weekly; i++)
        copies.push({
          ...event,
          startDate: moveDays(event.startDate, 7 * i),
          endDate: moveDays(event.endDate, 7 * i),
          week: i,
        });
      break;
    case 'Monthly': {
      const startDay = event.startDate ? new Date(event.startDate).getDate() : 1;
      const endDay = event.endDate ? new Date(event.endDate).getDate() : startDay;
      for (let i = 1; i <= COPIES.Monthly; i++)
        copies.push({
          ...event,
          startDate: moveMonths(event.startDate, i, startDay),
          endDate: moveMonths(event.endDate, i, endDay),
          month: i,
        });
      break;
    }
    case 'Weekdays': {
      if (!event.startDate) break;
      for (let d = 1; copies.length < COPIES.Weekdays; d++) {
        const weekday = new Date(moveDays(event.startDate, d) as string).getDay();
        if (weekday === 0 || weekday === 6) continue;
        copies.push({
          ...event,
          startDate: moveDays(event.startDate, d),
          endDate: moveDays(event.endDate, d),
          day: copies.length + 1,
        });
      }
      break;
    }
    default:
      break;
  }
  return copies;
}

/** The events followed by the copies of the recurring ones; the events themselves are unchanged. */
export function setRecurringEvents(events: readonly EventType[]): EventType[] {
  return [...events, ...events.flatMap(recurrenceCopies)];
}
