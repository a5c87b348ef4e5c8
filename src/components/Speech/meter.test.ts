import { describe, expect, it } from 'vitest';
import { formatElapsed, meterBarHeight } from './meter';

describe('the recording overlay', () => {
  it('draws the meter highest in the middle, following the level', () => {
    expect(meterBarHeight(11, 1)).toBeCloseTo(30.78, 1);
    expect(meterBarHeight(12, 1)).toBeCloseTo(30.78, 1);
    expect(meterBarHeight(0, 1)).toBe(4);
    expect(meterBarHeight(23, 1)).toBe(4);
    expect(meterBarHeight(11, 0)).toBe(4);
  });

  it('shows whole seconds as minutes and two-digit seconds', () => {
    expect([0, 9.9, 75, 600].map(formatElapsed)).toEqual(['0:00', '0:09', '1:15', '10:00']);
  });
});
