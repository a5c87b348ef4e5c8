import i18next from 'i18next';

/**
 * Dates, times, durations and numbers in the interface language, through Intl. English keeps
 * the product's own English forms ("3 Mar", "10/01/2026", "in 5 min", "2 hours"); every other
 * language gets its own word order, month names and separators. Missing or unreadable values
 * give "".
 */

/** Which English the date order follows: day before month (GB) or month before day (US). */
export type EnglishOrder = 'GB' | 'US';

type DateInput = Date | string | number | null | undefined;

/** The language the interface shows now; English until the texts have started. */
export function interfaceLanguage(): string {
  return i18next.language || 'en';
}

export function isEnglish(language: string): boolean {
  return language.toLowerCase().split(/[-_]/)[0] === 'en';
}

function localeOf(language: string, english: EnglishOrder): string {
  return isEnglish(language) ? `en-${english}` : language;
}

// Building an Intl formatter is costly and lists render hundreds of dates.
const formatters = new Map<string, Intl.DateTimeFormat | Intl.RelativeTimeFormat | Intl.NumberFormat>();
function cached<T extends Intl.DateTimeFormat | Intl.RelativeTimeFormat | Intl.NumberFormat>(key: string, make: () => T): T {
  let formatter = formatters.get(key);
  if (!formatter) {
    formatter = make();
    formatters.set(key, formatter);
  }
  return formatter as T;
}

function toDate(value: DateInput): Date | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A date with the given Intl fields, in the language's own order. */
export function formatDate(
  value: DateInput,
  options: Intl.DateTimeFormatOptions,
  language: string = interfaceLanguage(),
  english: EnglishOrder = 'GB',
): string {
  const date = toDate(value);
  if (!date) return '';
  const locale = localeOf(language, english);
  return cached(`d|${locale}|${JSON.stringify(options)}`, () => new Intl.DateTimeFormat(locale, options)).format(date);
}

/** Day and short month: "3 Mar" (GB) or "Mar 3" (US) in English, "3. März", "3月3日"… elsewhere. */
export function formatDayMonth(value: DateInput, language: string = interfaceLanguage(), english: EnglishOrder = 'GB'): string {
  return formatDate(value, { day: 'numeric', month: 'short' }, language, english);
}

/** The all-digit calendar day: "10/01/2026" in English, "10.01.2026", "2026/01/10"… elsewhere. */
export function formatNumericDate(value: DateInput, language: string = interfaceLanguage()): string {
  return formatDate(value, { day: '2-digit', month: '2-digit', year: 'numeric' }, language);
}

const RELATIVE_STEPS: Array<[Intl.RelativeTimeFormatUnit, number]> = [
  ['second', 60],
  ['minute', 60],
  ['hour', 24],
  ['day', 7],
  ['week', 4.35],
  ['month', 12],
  ['year', Infinity],
];

/** "3 minutes ago", "vor 3 Minuten", "yesterday": the distance from now in its largest whole unit. */
export function formatRelativeTime(value: DateInput, language: string = interfaceLanguage(), now: number = Date.now()): string {
  const date = toDate(value);
  if (!date) return '';
  let amount = (date.getTime() - now) / 1000;
  const format = cached(`r|${language}|auto`, () => new Intl.RelativeTimeFormat(language, { numeric: 'auto' }));
  for (const [unit, size] of RELATIVE_STEPS) {
    if (Math.abs(amount) < size) return format.format(Math.round(amount), unit);
    amount /= size;
  }
  return '';
}

/** `count` units in the past with the number always shown: "vor 5 Minuten", "5 分前". */
export function formatTimeAgo(count: number, unit: Intl.RelativeTimeFormatUnit, language: string = interfaceLanguage()): string {
  return cached(`r|${language}|always`, () => new Intl.RelativeTimeFormat(language, { numeric: 'always' })).format(-count, unit);
}

/** A start some minutes ahead: "in 5 min" in English, "in 5 Min.", "5 分後"… elsewhere. */
export function formatInMinutes(minutes: number, language: string = interfaceLanguage()): string {
  if (isEnglish(language)) return `in ${minutes} min`;
  return cached(`r|${language}|short`, () => new Intl.RelativeTimeFormat(language, { numeric: 'always', style: 'short' })).format(
    minutes,
    'minute',
  );
}

/** A length of time in one unit: "2 hours" or "30 mins" in English, "2 Stunden", "30 Min."… elsewhere. */
export function formatDuration(count: number, unit: 'hour' | 'minute', language: string = interfaceLanguage()): string {
  if (isEnglish(language)) return `${count} ${unit === 'hour' ? 'hours' : 'mins'}`;
  const display = unit === 'hour' ? 'long' : 'short';
  return cached(
    `u|${language}|${unit}`,
    () => new Intl.NumberFormat(language, { style: 'unit', unit, unitDisplay: display }),
  ).format(count);
}

/** A plain number with at most `fractionDigits` decimals and the language's decimal sign, ungrouped. */
export function formatNumber(value: number, fractionDigits = 2, language: string = interfaceLanguage()): string {
  return cached(
    `n|${language}|${fractionDigits}`,
    () => new Intl.NumberFormat(language, { maximumFractionDigits: fractionDigits, useGrouping: false }),
  ).format(value);
}
