import type { TFunction } from 'i18next';

export const RECURRENCES = ['', 'Daily', 'Weekly', 'Monthly', 'Weekdays'] as const;

/** The label of a recurrence value as the pickers show it. */
export function recurrenceLabel(t: TFunction, value: string): string {
  switch (value) {
    case 'Daily':
      return t('calendar_events.daily', 'Daily');
    case 'Weekly':
      return t('calendar_events.weekly', 'Weekly');
    case 'Monthly':
      return t('calendar_events.monthly', 'Monthly');
    case 'Weekdays':
      return t('calendar_events.weekdays', 'Weekdays');
    default:
      return t('calendar_events.no_repeat', 'No');
  }
}

/** Entry colours by kind: task deadlines, meetings, own events, outside calendars. */
export const ENTRY_COLORS = { task: 'rgb(15, 200, 239)', meeting: '#fd3f67', event: '#ffb400', external: '#999' } as const;

export type EntryKind = keyof typeof ENTRY_COLORS;

export function entryKind(entry: { calendar?: string | null; type?: string | null }): EntryKind {
  if (entry.calendar === 'tasks') return 'task';
  if (entry.type === 'Meeting') return 'meeting';
  if (entry.type === 'Event') return 'event';
  return 'external';
}

/** The entry colour at the light alpha of tinted backgrounds ("18" of 255 for hex colours). */
export function tint(color: string): string {
  const rgb = /^rgb\((\d+),\s*(\d+),\s*(\d+)\)$/.exec(color);
  if (rgb) return `rgba(${rgb[1]}, ${rgb[2]}, ${rgb[3]}, ${(0x18 / 255).toFixed(3)})`;
  return `${color}18`;
}
