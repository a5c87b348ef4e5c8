import { describe, expect, it } from 'vitest';
import { monthCells, shiftMonth } from './month-grid';

describe('month grid', () => {
  it.each([
    ['a month whose 1st is a Sunday starts with six blanks', 2026, 1, 6, 28],
    ['a month whose 1st is a Monday starts at once', 2026, 5, 0, 30],
    ['February of a leap year has 29 days', 2028, 1, 1, 29],
    ['February of 2100 has 28', 2100, 1, 0, 28],
  ])('%s', (_, year, month, blanks, days) => {
    const cells = monthCells(year, month);
    expect(cells.filter((c) => c === null)).toHaveLength(blanks);
    expect(cells.at(-1)).toBe(days);
  });

  it('moves by exactly one month across the year', () => {
    expect(shiftMonth(2026, 0, -1)).toEqual({ year: 2025, month: 11 });
    expect(shiftMonth(2026, 11, 1)).toEqual({ year: 2027, month: 0 });
    expect(shiftMonth(2026, 2, -1)).toEqual({ year: 2026, month: 1 });
  });
});
