import { formatDayMonth, interfaceLanguage } from '@/utils/helpers/locale-format';

/** The quick choices of the due-date menu, each keeping the present time of day. */
export function quickSelectDates(now: Date = new Date()) {
  const w = now.getDay();
  const ahead = (days: number) => {
    const date = new Date(now);
    date.setDate(now.getDate() + days);
    return date;
  };
  return [
    { key: 'today', text: 'Today', date: ahead(0) },
    { key: 'tomorrow', text: 'Tomorrow', date: ahead(1) },
    { key: 'thisweekend', text: 'This weekend', date: ahead(6 - w) },
    { key: 'nextweek', text: 'Next week', date: ahead(8 - w) },
    { key: 'nextweekend', text: 'Next weekend', date: ahead(13 - w) },
  ] as const;
}

const dayNumber = (date: Date) =>
  Math.floor(new Date(date.getFullYear(), date.getMonth(), date.getDate()).getTime() / 86_400_000);

/** Whether the due date is before, on or after today, in local days. */
export function dueDay(value: string | null | undefined, now: Date = new Date()): 'past' | 'today' | 'future' | null {
  if (!value) return null;
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return null;
  const difference = dayNumber(date) - dayNumber(now);
  return difference < 0 ? 'past' : difference === 0 ? 'today' : 'future';
}

/** The short text of a due date: "Today", else the day and short month ("3 Jun" in English). */
export function taskDeadline(
  value: string | null | undefined,
  now: Date = new Date(),
  today = 'Today',
  language: string = interfaceLanguage(),
): string {
  const when = dueDay(value, now);
  if (!when) return '';
  if (when === 'today') return today;
  return formatDayMonth(value, language);
}

/** Green today, red before today, grey otherwise. */
export function deadlineColor(value: string | null | undefined, now: Date = new Date()): string {
  const when = dueDay(value, now);
  if (when === 'today') return '#05d677';
  if (when === 'past') return '#ff3d67';
  return '#6b8289';
}

/** Local midnight of a calendar day, as sent for a day picked in the calendar. */
export function localMidnightOf(year: number, month: number, day: number): string {
  return new Date(year, month, day).toISOString();
}

/** The weeks of a month for the calendar: each a row of seven days (null outside the month), Monday first. */
export function monthGrid(year: number, month: number): (number | null)[][] {
  const first = (new Date(year, month, 1).getDay() + 6) % 7;
  const days = new Date(year, month + 1, 0).getDate();
  const cells: (number | null)[] = [
    ...Array.from({ length: first }, () => null),
    ...Array.from({ length: days }, (_, i) => i + 1),
  ];
  while (cells.length % 7) cells.push(null);
  return Array.from({ length: cells.length / 7 }, (_, row) => cells.slice(row * 7, row * 7 + 7));
}

export const RECURRENCE_UNITS = [
  { value: 'days', key: 'task_actions.unit_days', text: 'Days' },
  { value: 'Weekly', key: 'task_actions.unit_weeks', text: 'Weeks' },
  { value: 'Monthly', key: 'task_actions.unit_months', text: 'Months' },
  { value: 'Yearly', key: 'task_actions.unit_years', text: 'Years' },
] as const;

/** A typed repeat count: whole numbers above 0 only; anything else keeps the previous count. */
export function recurrenceAmount(text: string, previous: number): number {
  return /^\d+$/.test(text.trim()) && Number(text) > 0 ? Number(text) : previous;
}
