/** Outline geometry of the loading mark: closed polygons in a 24-unit view box. */
export type Point = readonly [number, number];
export type Outline = readonly Point[];

/** Segments of a morph frame never exceed this length, so curves stay smooth mid-morph. */
export const MAX_SEGMENT = 1;

function arc(cx: number, cy: number, r: number, from: number, to: number, steps: number): Point[] {
  const points: Point[] = [];
  for (let i = 0; i <= steps; i += 1) {
    const a = from + ((to - from) * i) / steps;
    points.push([cx + r * Math.cos(a), cy + r * Math.sin(a)]);
  }
  return points;
}

export function circle(cx: number, cy: number, r: number): Outline {
  return arc(cx, cy, r, -Math.PI / 2, (3 * Math.PI) / 2, 32).slice(0, -1);
}

export function roundedRect(x: number, y: number, w: number, h: number, r: number): Outline {
  const q = Math.PI / 2;
  return [
    ...arc(x + w - r, y + r, r, -q, 0, 6),
    ...arc(x + w - r, y + h - r, r, 0, q, 6),
    ...arc(x + r, y + h - r, r, q, 2 * q, 6),
    ...arc(x + r, y + r, r, 2 * q, 3 * q, 6),
  ];
}

export function polygon(...points: Point[]): Outline {
  return points;
}

function perimeter(outline: Outline): number {
  let total = 0;
  for (let i = 0; i < outline.length; i += 1) {
    const [ax, ay] = outline[i];
    const [bx, by] = outline[(i + 1) % outline.length];
    total += Math.hypot(bx - ax, by - ay);
  }
  return total;
}

/** Evenly spaced points along the closed outline, starting at its first vertex. */
export function resample(outline: Outline, count: number): Point[] {
  const total = perimeter(outline);
  if (outline.length === 0 || total === 0) return Array.from({ length: count }, () => outline[0] ?? [12, 12]);
  const step = total / count;
  const result: Point[] = [];
  let edge = 0;
  let edgeStart = 0;
  for (let i = 0; i < count; i += 1) {
    const target = i * step;
    for (;;) {
      const [ax, ay] = outline[edge];
      const [bx, by] = outline[(edge + 1) % outline.length];
      const length = Math.hypot(bx - ax, by - ay);
      if (target <= edgeStart + length || edge === outline.length - 1) {
        const t = length === 0 ? 0 : Math.min(1, (target - edgeStart) / length);
        result.push([ax + (bx - ax) * t, ay + (by - ay) * t]);
        break;
      }
      edgeStart += length;
      edge += 1;
    }
  }
  return result;
}

export interface MorphPair {
  from: Point[];
  to: Point[];
}

/** Both outlines resampled to a common point count with no segment longer than MAX_SEGMENT. */
export function prepareMorph(from: Outline, to: Outline): MorphPair {
  const count = Math.max(3, Math.ceil(Math.max(perimeter(from), perimeter(to)) / MAX_SEGMENT));
  return { from: resample(from, count), to: resample(to, count) };
}

export function interpolate({ from, to }: MorphPair, t: number): Point[] {
  return from.map(([ax, ay], i) => [ax + (to[i][0] - ax) * t, ay + (to[i][1] - ay) * t] as Point);
}

export function toPath(points: readonly Point[]): string {
  if (points.length === 0) return '';
  const body = points.map(([x, y]) => `${x.toFixed(2)} ${y.toFixed(2)}`).join(' L');
  return `M${body}Z`;
}
