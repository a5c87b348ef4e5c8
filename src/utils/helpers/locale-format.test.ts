import type { TFunction } from 'i18next';
import { describe, expect, it } from 'vitest';
import { dayLabel, lastReplyWhen } from '@/components/Chats/message-times';
import { timeDiff } from '@/hooks/docs/time-diff';
import { enrichMeeting } from '@/hooks/events/use-event-data';
import { taskDeadline } from '@/hooks/tasks/task-dates';
import { formatBytes } from '@/js/utils';
import {
  formatDayMonth,
  formatDuration,
  formatInMinutes,
  formatNumericDate,
  formatRelativeTime,
  formatTimeAgo,
} from './locale-format';

const march3 = new Date(2026, 2, 3, 18, 30);

describe('formatting in the interface language', () => {
  it.each([
    ['en', 'GB', '3 Mar'],
    ['en', 'US', 'Mar 3'],
    ['de', 'GB', '3. März'],
    ['fr', 'GB', '3 mars'],
    ['ja', 'US', '3月3日'],
    ['ko', 'GB', '3월 3일'],
  ] as const)('day and month in %s (%s English order) read %s', (language, order, text) => {
    expect(formatDayMonth(march3, language, order)).toBe(text);
  });

  it.each([
    ['en', '10/01/2026'],
    ['de', '10.01.2026'],
    ['ja', '2026/01/10'],
  ])('the all-digit day in %s reads %s', (language, text) => {
    expect(formatNumericDate(new Date(2026, 0, 10, 0, 1), language)).toBe(text);
    expect(dayLabel(new Date(2026, 0, 10, 0, 1).toISOString(), language)).toBe(text);
  });

  it('puts the number where each grammar wants it, and keeps the English forms', () => {
    expect([formatTimeAgo(5, 'minute', 'de'), formatTimeAgo(5, 'minute', 'fr'), formatTimeAgo(2, 'day', 'ja')]).toEqual([
      'vor 5 Minuten',
      'il y a 5 minutes',
      '2 日前',
    ]);
    expect([formatInMinutes(5, 'en'), formatInMinutes(5, 'de'), formatInMinutes(5, 'ko')]).toEqual([
      'in 5 min',
      'in 5 Min.',
      '5분 후',
    ]);
    expect([formatDuration(2, 'hour', 'en'), formatDuration(30, 'minute', 'en'), formatDuration(2, 'hour', 'de')]).toEqual([
      '2 hours',
      '30 mins',
      '2 Stunden',
    ]);
    expect(formatRelativeTime(new Date(Date.now() - 3 * 60_000), 'es')).toBe('hace 3 minutos');
  });

  it('gives nothing for a missing or unreadable date', () => {
    expect([formatDayMonth(null, 'de'), formatNumericDate('not a date', 'ja'), formatRelativeTime(undefined, 'fr')]).toEqual([
      '',
      '',
      '',
    ]);
  });

  it('reaches every screen helper that shows a date, a time span or a size', () => {
    const t = ((key: string, fallback?: string, values: Record<string, string> = {}) =>
      fallback ? fallback.replace(/\{\{(\w+)\}\}/g, (_, name: string) => values[name]) : `|${key}`) as unknown as TFunction;
    const now = new Date(2026, 2, 14, 12, 0);
    expect(timeDiff(new Date(now.getTime() - 5 * 60_000), t, now.getTime(), 'de')).toBe('vor 5 Minuten');
    expect(timeDiff(new Date(now.getTime() - 5 * 60_000), t, now.getTime(), 'en')).toBe('5|time.minago_plural');
    expect(lastReplyWhen(march3.toISOString(), t, 'de', now)).toBe('3. März at 18:30');
    expect(taskDeadline(march3.toISOString(), now, 'Heute', 'fr')).toBe('3 mars');
    const meeting = enrichMeeting(
      { id: 'e1', type: 'meeting', startDate: march3.toISOString(), endDate: new Date(2026, 2, 3, 20, 30).toISOString() },
      now,
      'ja',
    );
    expect([meeting._dateDisplay, meeting._duration]).toEqual(['3月3日', '2 時間']);
    expect([formatBytes(1536, 2, 'de'), formatBytes(1536, 2, 'en')]).toEqual(['1,5 KB', '1.5 KB']);
  });
});
