import type { TFunction } from 'i18next';
import { formatDayMonth, formatNumericDate, interfaceLanguage } from '@/utils/helpers/locale-format';

// How times read in the chat: 24-hour clock times; dates in the interface language's order
// (day first in English).

/** The time of day on a 24-hour clock with two-digit hours and minutes; "" for no time. */
export function clockTime(iso?: string | null): string {
  if (!iso) return '';
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return '';
  return `${String(at.getHours()).padStart(2, '0')}:${String(at.getMinutes()).padStart(2, '0')}`;
}

/** The local calendar day in digits (dd/mm/yyyy in English); "" for no time. */
export function dayLabel(iso?: string | null, language: string = interfaceLanguage()): string {
  return formatNumericDate(iso, language);
}

const localDay = (iso: string) => {
  const at = new Date(iso);
  return at.getFullYear() * 10_000 + at.getMonth() * 100 + at.getDate();
};

/**
 * Whether two times fall on different local calendar days (a missing time starts a day).
 * Compared as numbers: every row asks this as it draws, and formatting costs far more.
 */
export function startsNewDay(previous?: string | null, current?: string | null): boolean {
  return !previous || !current || localDay(previous) !== localDay(current);
}

/**
 * When a thread's last reply came: "Today" when its day and month are today's, else its day
 * and short month name, then " at " and its time.
 */
export function lastReplyWhen(iso: string, t: TFunction, language: string, now = new Date()): string {
  const at = new Date(iso);
  const today = at.getDate() === now.getDate() && at.getMonth() === now.getMonth();
  const day = today ? t('chats.today', 'Today') : formatDayMonth(at, language);
  return t('chats.at_time', '{{day}} at {{time}}', { day, time: clockTime(iso) });
}
