/** Cubic Bézier timing curve (CSS semantics): progress in, eased progress out. */
export function cubicBezier(x1: number, y1: number, x2: number, y2: number): (t: number) => number {
  const bez = (a: number, b: number, t: number) => 3 * a * t * (1 - t) ** 2 + 3 * b * t * t * (1 - t) + t ** 3;
  return (x: number) => {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    let lo = 0;
    let hi = 1;
    for (let i = 0; i < 30; i += 1) {
      const mid = (lo + hi) / 2;
      if (bez(x1, x2, mid) < x) lo = mid;
      else hi = mid;
    }
    return bez(y1, y2, (lo + hi) / 2);
  };
}

export const MORPH_EASE = cubicBezier(0.65, 0, 0.35, 1);

function channels(hex: string): [number, number, number] {
  const value = hex.replace('#', '');
  return [0, 2, 4].map((i) => parseInt(value.slice(i, i + 2), 16)) as [number, number, number];
}

/** Channel-by-channel blend of two "#rrggbb" colours. */
export function blendColor(from: string, to: string, t: number): string {
  const a = channels(from);
  const b = channels(to);
  return `#${a
    .map((c, i) =>
      Math.round(c + (b[i] - c) * t)
        .toString(16)
        .padStart(2, '0'),
    )
    .join('')}`;
}

const LETTERS = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz';

/**
 * One frame of the label scramble towards `next`: character i of n locks in at progress
 * i/n × 0.5 + 0.45; until then it shows a random letter. Spaces stay blank throughout.
 */
export function scrambleFrame(next: string, progress: number, random: () => number = Math.random): string {
  const n = next.length;
  let out = '';
  for (let i = 0; i < n; i += 1) {
    const ch = next[i];
    if (ch === ' ' || progress >= (i / n) * 0.5 + 0.45) out += ch;
    else out += LETTERS[Math.floor(random() * LETTERS.length)];
  }
  return out;
}
