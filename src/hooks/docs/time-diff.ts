import type { TFunction } from 'i18next';
import { formatTimeAgo, interfaceLanguage, isEnglish } from '@/utils/helpers/locale-format';

const SECOND = 1000;
const MINUTE = 60 * SECOND;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

/**
 * How long ago a date was, in words: "just now", "3 mins ago", "1 day ago". English appends
 * its table's suffix to the number; other languages put the number where their grammar wants
 * it ("vor 3 Minuten", "il y a 3 minutes"), which a suffix cannot do.
 */
export function timeDiff(
  date: string | number | Date,
  t: TFunction,
  now: number = Date.now(),
  language: string = interfaceLanguage(),
): string {
  const elapsed = now - new Date(date).getTime();
  if (elapsed < 20 * SECOND) return t('time.justnow');
  if (elapsed < MINUTE) return t('time.less1min');
  const unit = (n: number, name: Intl.RelativeTimeFormatUnit, one: string, many: string) =>
    isEnglish(language) ? `${n}${t(n === 1 ? one : many)}` : formatTimeAgo(n, name, language);
  if (elapsed < HOUR) return unit(Math.round(elapsed / MINUTE), 'minute', 'time.minago', 'time.minago_plural');
  if (elapsed < DAY) return unit(Math.round(elapsed / HOUR), 'hour', 'time.hago', 'time.hago_plural');
  if (elapsed < 30 * DAY) return unit(Math.round(elapsed / DAY), 'day', 'time.dayago', 'time.dayago_plural');
  if (elapsed < 365 * DAY) return unit(Math.round(elapsed / (30 * DAY)), 'month', 'time.monthago', 'time.monthago_plural');
  return unit(Math.round(elapsed / (365 * DAY)), 'year', 'time.yearago', 'time.yearago_plural');
}
