import { describe, expect, it } from 'vitest';
import { interpolate, MAX_SEGMENT, prepareMorph } from './geometry';
import { blendColor, cubicBezier, scrambleFrame } from './motion';
import { LOADING_SHAPES } from './shapes';

describe('loading mark motion', () => {
  it('locks label characters left to right between progress 0.45 and 0.95', () => {
    const random = () => 0; // always "A"
    expect(scrambleFrame('Docs', 0)).toHaveLength(4);
    expect(scrambleFrame('Docs', 0.44, random)).toBe('AAAA');
    expect(scrambleFrame('Docs', 0.45, random)).toBe('DAAA');
    expect(scrambleFrame('Docs', 0.7, random)).toBe('DocA');
    expect(scrambleFrame('Docs', 1, random)).toBe('Docs');
    expect(scrambleFrame('A I', 0, () => 0.99)).toBe('z z');
  });

  it('morphs every consecutive pair with matching point counts and no segment over one unit', () => {
    LOADING_SHAPES.forEach((shape, i) => {
      const next = LOADING_SHAPES[(i + 1) % LOADING_SHAPES.length];
      for (const k of [0, 1] as const) {
        const pair = prepareMorph(shape.outlines[k], next.outlines[k]);
        expect(pair.from).toHaveLength(pair.to.length);
        for (const t of [0, 0.5, 1]) {
          const points = interpolate(pair, t);
          points.forEach(([x, y], j) => {
            const [nx, ny] = points[(j + 1) % points.length];
            expect(Math.hypot(nx - x, ny - y)).toBeLessThanOrEqual(MAX_SEGMENT + 1e-6);
          });
        }
      }
    });
  });

  it('blends colours per channel and eases like CSS', () => {
    expect(blendColor('#000000', '#ffffff', 0.5)).toBe('#808080');
    expect(blendColor('#FCB504', '#0AC9EF', 1)).toBe('#0ac9ef');
    const ease = cubicBezier(0.65, 0, 0.35, 1);
    expect(ease(0)).toBe(0);
    expect(ease(1)).toBe(1);
    expect(ease(0.5)).toBeCloseTo(0.5, 3);
    expect(ease(0.2)).toBeLessThan(0.2);
  });
});
