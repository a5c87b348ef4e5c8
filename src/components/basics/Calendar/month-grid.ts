/** Whether February of that year has 29 days. */
export const isLeapYear = (year: number): boolean => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;

export const daysInMonth = (year: number, month: number): number =>
  [31, isLeapYear(year) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31][month];

/** The cells of a month starting on Monday: blanks (null) before the 1st, then the days. */
export function monthCells(year: number, month: number): Array<number | null> {
  const blanks = (new Date(year, month, 1).getDay() + 6) % 7;
  return [...Array<null>(blanks).fill(null), ...Array.from({ length: daysInMonth(year, month) }, (_, i) => i + 1)];
}

/** The month before or after, by exactly one whatever the day. */
export function shiftMonth(year: number, month: number, by: 1 | -1): { year: number; month: number } {
  const next = month + by;
  return { year: year + Math.floor(next / 12), month: ((next % 12) + 12) % 12 };
}
