import { formatDuration, interfaceLanguage } from '@/utils/helpers/locale-format';

/** Anything dated in the agenda: own events carry startDate/endDate, task and outside entries start/end. */
export interface DatedEntry {
  start?: Date | string | null;
  end?: Date | string | null;
  startDate?: Date | string | null;
  endDate?: Date | string | null;
}

function toDate(value: Date | string | null | undefined): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

export const entryStart = (e: DatedEntry): Date | null => toDate(e.start ?? e.startDate);
export const entryEnd = (e: DatedEntry): Date | null => toDate(e.end ?? e.endDate);

/** Whether the entry spans the shown month (`month` 0–11), by year and month of its start and end. */
export function checkEvent(e: DatedEntry, year: number, month: number): boolean {
  const start = entryStart(e);
  const end = entryEnd(e) ?? start;
  if (!start || !end) return false;
  return start.getFullYear() <= year && year <= end.getFullYear() && start.getMonth() <= month && month <= end.getMonth();
}

/** Whether the entry starts on that local day and does not end before it. */
export function checkEventDay(e: DatedEntry, year: number, month: number, day: number): boolean {
  const start = entryStart(e);
  const end = entryEnd(e) ?? start;
  if (!start || !end) return false;
  return (
    start.getFullYear() === year &&
    start.getMonth() === month &&
    start.getDate() === day &&
    end.getFullYear() >= year &&
    end.getMonth() >= month &&
    end.getDate() >= day
  );
}

/** Orders entries by their start, whichever field carries it. */
export function sortcalendar(a: DatedEntry, b: DatedEntry): number {
  return (entryStart(a)?.getTime() ?? 0) - (entryStart(b)?.getTime() ?? 0);
}

/** "N hours" when the span reaches an hour (hours within the day), else "N mins". */
export function durationDiff(start: Date | string, end: Date | string, language: string = interfaceLanguage()): string {
  const seconds = Math.floor((new Date(end).getTime() - new Date(start).getTime()) / 1000);
  const hours = Math.floor((seconds % 86400) / 3600);
  const minutes = Math.floor((seconds % 3600) / 60);
  return hours > 0 ? formatDuration(hours, 'hour', language) : formatDuration(minutes, 'minute', language);
}

const pad = (n: number) => String(n).padStart(2, '0');
export const clockText = (date: Date): string => `${pad(date.getHours())}:${pad(date.getMinutes())}`;

/** The dialog's proposed times: the event's own, else the next quarter hour and 15 minutes on. */
export function initialTime(
  event: { startDate?: Date | string | null; endDate?: Date | string | null } | null | undefined,
  now: Date = new Date(),
): [string, string] {
  const next = new Date(now);
  next.setSeconds(0, 0);
  const minutes = next.getMinutes();
  if (minutes >= 45) next.setHours(next.getHours() + 1, 0);
  else next.setMinutes([15, 30, 45].find((m) => m > minutes) ?? 0);
  const start = toDate(event?.startDate);
  const end = toDate(event?.endDate);
  return [clockText(start ?? next), clockText(end ?? new Date(next.getTime() + 15 * 60000))];
}

function parseClock(text: string | null | undefined): [number, number] | null {
  if (!text || !text.includes(':')) return null;
  const [h, m] = text.split(':').map((part) => Number.parseInt(part, 10));
  if (!Number.isFinite(h) || !Number.isFinite(m)) return null;
  return [h, m];
}

/** The instants of the dialog's date and times; an end before the start ends the next day. */
export function calculateStartEndDates({
  newDate,
  newTime,
  recurring,
}: {
  newDate?: Date | null;
  newTime?: [string | null | undefined, string | null | undefined] | null;
  recurring?: string | null;
}): { startDate: Date; endDate: Date } {
  const day = new Date(newDate ?? new Date());
  day.setHours(0, 0, 0, 0);
  if (recurring === 'Weekdays') {
    if (day.getDay() === 6) day.setDate(day.getDate() + 2);
    else if (day.getDay() === 0) day.setDate(day.getDate() + 1);
  }
  const from = parseClock(newTime?.[0]);
  const to = parseClock(newTime?.[1]);
  if (!from || !to) return { startDate: new Date(day), endDate: new Date(day) };
  const startDate = new Date(day);
  startDate.setHours(from[0], from[1]);
  const endDate = new Date(day);
  endDate.setHours(to[0], to[1]);
  if (to[0] < from[0] || (to[0] === from[0] && to[1] < from[1])) endDate.setDate(endDate.getDate() + 1);
  return { startDate, endDate };
}
