export type DueDateCategory = 'unassigned' | 'overdue' | 'today' | 'next7days' | 'later';

export const DUE_DATE_CATEGORIES: readonly DueDateCategory[] = ['today', 'next7days', 'overdue', 'later', 'unassigned'];

function startOfDay(date: Date, addDays = 0): Date {
  return new Date(date.getFullYear(), date.getMonth(), date.getDate() + addDays);
}

/** The due-date category of a deadline, in local time. */
export function getDueDateCategory(deadline: unknown, now: Date = new Date()): DueDateCategory {
  if (deadline === null || deadline === undefined || deadline === '') return 'unassigned';
  const date = deadline instanceof Date ? deadline : new Date(deadline as string | number);
  const time = date.getTime();
  if (Number.isNaN(time)) return 'unassigned';
  const today = startOfDay(now);
  if (time < today.getTime()) return 'overdue';
  if (time < startOfDay(now, 1).getTime()) return 'today';
  const weekAhead = startOfDay(now, 7).getTime();
  if (time > now.getTime() && time <= weekAhead) return 'next7days';
  if (time > weekAhead) return 'later';
  return 'unassigned';
}
