import type { Length } from '@/js/types';

const MINUTE = 1;
const HOUR = 60;
const DAY = 24 * HOUR;
const WEEK = 7 * DAY;
const MONTH = 30 * DAY;
const YEAR = 365 * DAY;

// Unit words of six languages; only a to z are read, so "día" is read as "d".
const UNIT_WORDS: [number, string][] = [
  [YEAR, 'y yea year years a an ann anno anni anne anos ja jah jahr jahre jahren'],
  [MONTH, 'mo mon mont month months me mes mese meses mesi mois mona monat monate'],
  [
    WEEK,
    'w we wee week weeks se sem sema seman semana semanas set sett setti settim settima settimana settimane semai semaine semaines wo woch woche wochen',
  ],
  [DAY, 'd da day days di dia dias g gi gio gior giorn giorno giorni jo jou jour jours t ta tag tage tagen'],
  [HOUR, 'h ho hou hour hours hor hora horas o or ora ore he heu heur heure heures st stu stun stund stunde stunden'],
  [MINUTE, 'm mi min minu minut minute minutes minuto minutos minuti minuten'],
];

const UNITS = new Map<string, number>(
  UNIT_WORDS.flatMap(([size, words]) => words.split(' ').map((word) => [word, size] as const)),
);

/** Splits minutes into whole weeks, days and hours and the remaining minutes. */
export function splitMinutes(total: number): Required<Omit<Length, '__typename'>> {
  const whole = Math.max(0, total);
  const weeks = Math.floor(whole / WEEK);
  const days = Math.floor((whole - weeks * WEEK) / DAY);
  const hours = Math.floor((whole - weeks * WEEK - days * DAY) / HOUR);
  const minutes = Math.round(whole - weeks * WEEK - days * DAY - hours * HOUR);
  return { weeks, days, hours, minutes };
}

/** Reads an estimate typed in free text ("1,5h 30m", "2 semanas"); unknown words are skipped. */
export function convertTime(text: string): Required<Omit<Length, '__typename'>> {
  let total = 0;
  for (const match of text.toLowerCase().matchAll(/(\d+(?:[.,]\d+)?)\s*([a-z]*)/g)) {
    const size = UNITS.get(match[2]);
    if (size) total += Number(match[1].replace(',', '.')) * size;
  }
  return splitMinutes(total);
}

/** "2 weeks 1 day 3 hours 20 min", leaving out zero parts; empty when there is no estimate. */
export function formatLength(length: Length | null | undefined): string {
  if (!length) return '';
  const parts: string[] = [];
  const add = (value: number | null | undefined, word: string, plural = true) => {
    if (value) parts.push(`${value} ${word}${plural && value !== 1 ? 's' : ''}`);
  };
  add(length.weeks, 'week');
  add(length.days, 'day');
  add(length.hours, 'hour');
  add(length.minutes, 'min', false);
  return parts.join(' ');
}

/** What the estimate menu offers for a typed text: a bare number in hours, days and weeks, else the parsed text. */
export function estimateSuggestions(text: string): Required<Omit<Length, '__typename'>>[] {
  const trimmed = text.trim();
  if (!trimmed) return [convertTime('1h'), convertTime('1d'), convertTime('1w')];
  if (/^\d+(?:[.,]\d+)?$/.test(trimmed)) return ['h', 'd', 'w'].map((unit) => convertTime(`${trimmed}${unit}`));
  return [convertTime(trimmed)];
}
