import { describe, expect, it } from 'vitest';
import { branchName } from './branch-name';
import { convertTime, estimateSuggestions, formatLength } from './convert-time';
import { deadlineColor, monthGrid, quickSelectDates, recurrenceAmount, taskDeadline } from './task-dates';

describe('estimates', () => {
  it.each([
    ['1,5h 30m', { weeks: 0, days: 0, hours: 2, minutes: 0 }],
    ['90 min', { weeks: 0, days: 0, hours: 1, minutes: 30 }],
    ['2 semanas', { weeks: 2, days: 0, hours: 0, minutes: 0 }],
    ['10d', { weeks: 1, days: 3, hours: 0, minutes: 0 }],
    ['2 días', { weeks: 0, days: 2, hours: 0, minutes: 0 }],
    ['3 Stunden 1 tag', { weeks: 0, days: 1, hours: 3, minutes: 0 }],
    ['1 month', { weeks: 4, days: 2, hours: 0, minutes: 0 }],
    ['soon 5 bananas', { weeks: 0, days: 0, hours: 0, minutes: 0 }],
    ['0.33m', { weeks: 0, days: 0, hours: 0, minutes: 0 }],
  ])('%s', (text, expected) => {
    expect(convertTime(text)).toEqual(expected);
  });

  it('offers a bare number in hours, days and weeks, and shows an estimate in words', () => {
    expect(estimateSuggestions('3').map(formatLength)).toEqual(['3 hours', '3 days', '3 weeks']);
    expect(estimateSuggestions('').map(formatLength)).toEqual(['1 hour', '1 day', '1 week']);
    expect(formatLength({ weeks: 1, days: 2, hours: 0, minutes: 5 })).toBe('1 week 2 days 5 min');
    expect(formatLength({ weeks: 0, days: 0, hours: 0, minutes: 0 })).toBe('');
  });
});

describe('due dates', () => {
  const at = (day: number) => new Date(2026, 5, day, 9, 15);
  const offsets = (now: Date) =>
    quickSelectDates(now).map(({ date }) => Math.round((date.getTime() - now.getTime()) / 86_400_000));

  it('quick choices from a Saturday, a Sunday and a Wednesday', () => {
    expect(offsets(at(13))).toEqual([0, 1, 0, 2, 7]); // Saturday
    expect(offsets(at(14))).toEqual([0, 1, 6, 8, 13]); // Sunday
    expect(offsets(at(10))).toEqual([0, 1, 3, 5, 10]); // Wednesday
    expect(quickSelectDates(at(10))[0].date.getHours()).toBe(9);
  });

  it('short texts and colours', () => {
    const now = at(10);
    expect(taskDeadline(new Date(2026, 5, 10, 23).toISOString(), now)).toBe('Today');
    expect(taskDeadline(new Date(2026, 5, 3).toISOString(), now)).toBe('3 Jun');
    expect(taskDeadline(null, now)).toBe('');
    expect(deadlineColor(new Date(2026, 5, 9).toISOString(), now)).toBe('#ff3d67');
    expect(deadlineColor(new Date(2026, 5, 10).toISOString(), now)).toBe('#05d677');
    expect(deadlineColor(new Date(2026, 5, 11).toISOString(), now)).toBe('#6b8289');
  });

  it('a repeat count takes whole numbers above 0 only', () => {
    expect(['3', '0', '-2', 'two', '1.5', ' 12 '].map((text) => recurrenceAmount(text, 4))).toEqual([3, 4, 4, 4, 4, 12]);
  });

  it('lays a month out in weeks from Monday', () => {
    const june = monthGrid(2026, 5); // 1 June 2026 is a Monday
    expect(june[0]).toEqual([1, 2, 3, 4, 5, 6, 7]);
    expect(june.flat().filter(Boolean)).toHaveLength(30);
  });
});

describe('task menu texts', () => {
  it('copies a branch name under the space folder', () => {
    expect(branchName({ name: 'Fix: login (iOS)!', idCode: '42' }, { name: 'Mobile App' })).toBe(
      'mobile-app/MOB-42-fix-login-ios',
    );
    expect(branchName({ name: '!!!', idCode: null }, { name: '', key: 'WEB' })).toBe('WEB-000-task');
    expect(branchName({ name: 'A', idCode: '1' }, null)).toBe('TSK-1-a');
  });
});
