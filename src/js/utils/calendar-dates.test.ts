import { afterAll, describe, expect, it } from 'vitest';
import type { EventType } from '@/js/types';
import { calculateStartEndDates, checkEventDay, durationDiff, initialTime, sortcalendar } from './calendar-dates';
import { setRecurringEvents } from './recurrence';

// A zone with a daylight-saving change, so that local calendar days and UTC days differ.
// Set before the tables below are built, which happens as this file is collected.
const zone = process.env.TZ;
process.env.TZ = 'Europe/Prague';
afterAll(() => {
  process.env.TZ = zone;
});

const local = (y: number, m: number, d: number, h = 10, min = 0) => new Date(y, m - 1, d, h, min);
const event = (recurring: string, start: Date, minutes = 60): EventType => ({
  id: 'e1',
  title: 'Standup',
  recurring,
  startDate: start.toISOString(),
  endDate: new Date(start.getTime() + minutes * 60000).toISOString(),
});
const startsOf = (events: EventType[]) => events.map((e) => new Date(e.startDate as string));

describe('setRecurringEvents', () => {
  it.each([
    ['Daily', local(2026, 1, 31), 62, local(2026, 2, 1), local(2026, 4, 3), 'day'],
    ['Weekly', local(2026, 1, 5), 23, local(2026, 1, 12), local(2026, 6, 15), 'week'],
    ['Monthly', local(2026, 1, 31), 11, local(2026, 2, 28), local(2026, 12, 31), 'month'],
    ['Weekdays', local(2026, 1, 2), 45, local(2026, 1, 5), local(2026, 3, 6), 'day'],
  ] as const)('%s: %i copies from the first to the last', (recurring, start, count, first, last, marker) => {
    const [base, ...copies] = setRecurringEvents([event(recurring, start)]);
    expect(base.startDate).toBe(start.toISOString());
    expect(copies).toHaveLength(count);
    expect(startsOf(copies)[0]).toEqual(first);
    expect(startsOf(copies)[count - 1]).toEqual(last);
    expect(copies.map((c) => c[marker])).toEqual(Array.from({ length: count }, (_, i) => i + 1));
    expect(copies.every((c) => c.id === 'e1' && c.title === 'Standup')).toBe(true);
  });

  it('keeps the last day of shorter months for a monthly event on the 31st', () => {
    const copies = setRecurringEvents([event('Monthly', local(2026, 1, 31))]).slice(1);
    expect(startsOf(copies).map((d) => d.getDate())).toEqual([28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]);
  });

  it('keeps the clock time across the daylight-saving change', () => {
    const copies = setRecurringEvents([event('Daily', local(2026, 3, 27, 9, 30))]).slice(1);
    // 29 March 2026 moves the clocks forward: the copy is 23 hours after the day before.
    expect(
      startsOf(copies)
        .slice(0, 3)
        .map((d) => [d.getDate(), d.getHours(), d.getMinutes()]),
    ).toEqual([
      [28, 9, 30],
      [29, 9, 30],
      [30, 9, 30],
    ]);
    expect(new Date(copies[1].endDate as string).getHours()).toBe(10);
  });

  it('skips weekends for weekday events and leaves other values alone', () => {
    const copies = setRecurringEvents([event('Weekdays', local(2026, 1, 2))]).slice(1);
    expect(startsOf(copies).some((d) => d.getDay() === 0 || d.getDay() === 6)).toBe(false);
    expect(setRecurringEvents([event('', local(2026, 1, 2)), event('daily', local(2026, 1, 2))])).toHaveLength(2);
  });
});

describe('event times', () => {
  it.each([
    [local(2026, 1, 5, 10, 7), ['10:15', '10:30']],
    [local(2026, 1, 5, 10, 45), ['11:00', '11:15']],
    [local(2026, 1, 5, 23, 50), ['00:00', '00:15']],
  ])('proposes the next quarter hour at %s', (now, pair) => {
    expect(initialTime(null, now)).toEqual(pair);
  });

  it('keeps the times of an existing event', () => {
    expect(initialTime({ startDate: local(2026, 1, 5, 8, 5), endDate: local(2026, 1, 5, 9, 40) })).toEqual(['08:05', '09:40']);
  });

  it.each([
    ['22:00 to 01:00 ends the next day', local(2026, 1, 5), ['22:00', '01:00'], '', local(2026, 1, 5, 22), local(2026, 1, 6, 1)],
    ['equal times have no length', local(2026, 1, 5), ['10:00', '10:00'], '', local(2026, 1, 5, 10), local(2026, 1, 5, 10)],
    [
      'a Saturday weekday event moves to Monday',
      local(2026, 1, 3),
      ['09:00', '10:00'],
      'Weekdays',
      local(2026, 1, 5, 9),
      local(2026, 1, 5, 10),
    ],
    ['an unreadable time gives midnight', local(2026, 1, 5), ['nine', '10:00'], '', local(2026, 1, 5, 0), local(2026, 1, 5, 0)],
  ] as const)('%s', (_, newDate, newTime, recurring, start, end) => {
    expect(calculateStartEndDates({ newDate, newTime: [...newTime], recurring })).toEqual({ startDate: start, endDate: end });
  });

  it.each([
    [90, '1 hours'],
    [45, '45 mins'],
    [26 * 60, '2 hours'],
  ])('durationDiff of %i minutes is %s', (minutes, text) => {
    expect(durationDiff(local(2026, 1, 5), new Date(local(2026, 1, 5).getTime() + minutes * 60000))).toBe(text);
  });

  it('lists one day in start order whichever field carries the start', () => {
    const entries = [
      { title: 'b', startDate: local(2026, 1, 5, 11).toISOString(), endDate: local(2026, 1, 5, 12).toISOString() },
      { title: 'a', start: local(2026, 1, 5, 9).toISOString(), end: local(2026, 1, 5, 9).toISOString() },
      { title: 'x', start: local(2026, 1, 6, 9).toISOString(), end: local(2026, 1, 6, 9).toISOString() },
    ];
    const day = entries.filter((e) => checkEventDay(e, 2026, 0, 5)).sort(sortcalendar);
    expect(day.map((e) => e.title)).toEqual(['a', 'b']);
  });
});
