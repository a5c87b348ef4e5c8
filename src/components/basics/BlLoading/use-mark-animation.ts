import { useEffect, type RefObject } from 'react';
import { interpolate, prepareMorph, toPath } from './geometry';
import { blendColor, MORPH_EASE, scrambleFrame } from './motion';
import { BACKGROUND, LOADING_SHAPES, LOGO_HOLD_MS, SHAPE_HOLD_MS } from './shapes';

export interface MarkElements {
  outlineA: RefObject<SVGPathElement | null>;
  outlineB: RefObject<SVGPathElement | null>;
  morphLayer: RefObject<SVGGElement | null>;
  logoLayer: RefObject<SVGGElement | null>;
  detailLayer: RefObject<SVGGElement | null>;
  label: RefObject<HTMLDivElement | null>;
  /** Re-renders the detail layer for the given shape index. */
  showDetail(index: number): void;
  /** The cover's background, which cut-out outlines take. */
  background: string;
}

const DETAIL_OUT_MS = 60;
const MORPH_MS = 350;
const SCRAMBLE_MS = 280;
const SCRAMBLE_FRAME_MS = 32;
const CROSSFADE_MS = 200;
const DETAIL_IN_MS = 100;

/** Cycles the mark through its shapes forever, writing straight to the SVG between renders. */
export function useMarkAnimation(elements: MarkElements): void {
  const { showDetail } = elements;
  useEffect(() => {
    let cancelled = false;
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const frames = new Set<number>();

    const sleep = (ms: number) =>
      new Promise<void>((resolve) => {
        const timer = setTimeout(() => {
          timers.delete(timer);
          resolve();
        }, ms);
        timers.add(timer);
      });

    const tween = (ms: number, onFrame: (t: number) => void) =>
      new Promise<void>((resolve) => {
        const start = performance.now();
        const frame = (now: number) => {
          if (cancelled) return resolve();
          const t = Math.min(1, (now - start) / ms);
          onFrame(t);
          if (t >= 1) return resolve();
          const id = requestAnimationFrame((time) => {
            frames.delete(id);
            frame(time);
          });
          frames.add(id);
        };
        frame(start);
      });

    const scramble = async (next: string, color: string | null) => {
      const label = elements.label.current;
      if (!label) return;
      label.style.color = color ?? '';
      const start = performance.now();
      for (;;) {
        const progress = Math.min(1, (performance.now() - start) / SCRAMBLE_MS);
        label.textContent = scrambleFrame(next, progress);
        if (progress >= 1 || cancelled) return;
        await sleep(SCRAMBLE_FRAME_MS);
      }
    };

    const setOpacity = (ref: RefObject<SVGGElement | null>, value: number) => {
      ref.current?.setAttribute('opacity', String(value));
    };

    const run = async () => {
      let index = 0;
      while (!cancelled) {
        const current = LOADING_SHAPES[index];
        await sleep(current.isLogo ? LOGO_HOLD_MS : SHAPE_HOLD_MS);
        if (cancelled) return;
        await tween(DETAIL_OUT_MS, (t) => setOpacity(elements.detailLayer, 1 - t));
        const nextIndex = (index + 1) % LOADING_SHAPES.length;
        const next = LOADING_SHAPES[nextIndex];
        const morphA = prepareMorph(current.outlines[0], next.outlines[0]);
        const morphB = prepareMorph(current.outlines[1], next.outlines[1]);
        const solid = (color: string) => (color === BACKGROUND ? elements.background : color);
        const fromB = solid(current.secondColor ?? current.color);
        const toB = solid(next.secondColor ?? next.color);
        const crossfade = current.isLogo || next.isLogo;
        await Promise.all([
          tween(MORPH_MS, (t) => {
            const e = MORPH_EASE(t);
            elements.outlineA.current?.setAttribute('d', toPath(interpolate(morphA, e)));
            elements.outlineB.current?.setAttribute('d', toPath(interpolate(morphB, e)));
            elements.outlineA.current?.setAttribute('fill', blendColor(current.color, next.color, e));
            elements.outlineB.current?.setAttribute('fill', blendColor(fromB, toB, e));
          }),
          scramble(next.label, next.isLogo ? null : next.color),
          crossfade
            ? tween(CROSSFADE_MS, (t) => {
                const logo = next.isLogo ? t : 1 - t;
                setOpacity(elements.logoLayer, logo);
                setOpacity(elements.morphLayer, 1 - logo);
              })
            : Promise.resolve(),
        ]);
        if (cancelled) return;
        showDetail(nextIndex);
        await tween(DETAIL_IN_MS, (t) => setOpacity(elements.detailLayer, t));
        index = nextIndex;
      }
    };
    void run();
    return () => {
      cancelled = true;
      timers.forEach(clearTimeout);
      frames.forEach(cancelAnimationFrame);
    };
  }, [elements, showDetail]);
}
