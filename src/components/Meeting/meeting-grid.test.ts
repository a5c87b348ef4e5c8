import { describe, expect, it } from 'vitest';
import { callDuration, gridFor, joinNames, requestAge, stepBars, IDLE_BARS } from './meeting-grid';

describe('participant grid', () => {
  it.each([
    [0, 1, 1, 1],
    [2, 2, 1, 2],
    [4, 2, 2, 4],
    [5, 3, 2, 6],
    [9, 3, 3, 9],
    [12, 4, 3, 12],
    [13, 4, 4, 16],
  ])('%i people take a %i × %i grid of %i slots', (n, columns, rows, slots) => {
    expect(gridFor(n)).toEqual({ columns, rows, slots });
  });
});

describe('call clock and ages', () => {
  const start = '2026-03-04T10:00:00.000Z';
  it('turns from 59:59 into 1:00:00', () => {
    expect(callDuration(start, Date.parse(start) + 3599_000)).toBe('59:59');
    expect(callDuration(start, Date.parse(start) + 3600_000)).toBe('1:00:00');
    expect(callDuration(null, 0)).toBe('—');
  });
  it('rounds request ages down', () => {
    const at = Date.parse(start);
    expect(requestAge(start, at + 59_000).key).toBe('meeting_room.just_now');
    expect(requestAge(start, at + 119_000)).toEqual({ key: 'meeting_room.minutes_ago', count: 1 });
    expect(requestAge(start, at + 25 * 3600_000)).toEqual({ key: 'meeting_room.days_ago', count: 1 });
  });
  it('names callers as a sentence', () => {
    expect(joinNames(['Ada'], ' and ', ', and ')).toBe('Ada');
    expect(joinNames(['Ada', 'Bob'], ' and ', ', and ')).toBe('Ada and Bob');
    expect(joinNames(['Ada', 'Bob', 'Carl'], ' and ', ', and ')).toBe('Ada, Bob, and Carl');
  });
});

describe('voice meter', () => {
  it('rests when quiet and rises towards speech', () => {
    expect(stepBars([0.5, 0.5, 0.5, 0.5, 0.5], 0.01)).toEqual(IDLE_BARS);
    const bars = stepBars(IDLE_BARS, 0.8, () => 0.5);
    bars.forEach((height, i) => expect(height).toBeGreaterThan(IDLE_BARS[i]));
  });
});
