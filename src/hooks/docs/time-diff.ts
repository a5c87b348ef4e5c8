import type { TFunction } from 'i18next';

const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/** How long ago a date was, in words: "just now", "3 mins ago", "1 day ago". */
export function timeDiff(date: string | number | Date, t: TFunction, now: number = Date.now()): string {
  const elapsed = now - new Date(date).getTime();
  if (elapsed < 20 * SECOND) return t('time.justnow');
  if (elapsed < MINUTE) return t('time.less1min');
  const unit = (n: number, one: string, many: string) => `${n}${t(n === 1 ? one : many)}`;
  if (elapsed < HOUR) return unit(Math.round(elapsed / MINUTE), 'time.minago', 'time.minago_plural');
  if (elapsed < DAY) return unit(Math.round(elapsed / HOUR), 'time.hago', 'time.hago_plural');
  if (elapsed < 30 * DAY) return unit(Math.round(elapsed / DAY), 'time.dayago', 'time.dayago_plural');
  if (elapsed < 365 * DAY) return unit(Math.round(elapsed / (30 * DAY)), 'time.monthago', 'time.monthago_plural');
  return unit(Math.round(elapsed / (365 * DAY)), 'time.yearago', 'time.yearago_plural');
}
