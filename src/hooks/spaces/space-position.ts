import type { Project } from '@/js/types';

const STEP = 100;

/**
 * The position that puts the space dragged from `source` at `destination` of the list as
 * shown. Spaces without a position are shown last, so they count here as following the
 * last placed space one step apart; this keeps the indexes pointing at the rows the user
 * saw instead of at a re-sorted copy.
 */
export function calculateSpacePosition(shown: readonly Project[], source: number, destination: number): number {
  let last = 0;
  const positions = shown.map((space) => {
    last = space.position ? space.position : last + STEP;
    return last;
  });
  positions.splice(source, 1);
  if (positions.length === 0) return STEP;
  if (destination >= positions.length) return positions[positions.length - 1] + STEP;
  const next = positions[Math.max(destination, 0)];
  const position = destination <= 0 ? next - STEP : (positions[destination - 1] + next) / 2;
  // Zero means "never placed", which would send the space to the bottom instead.
  return position === 0 ? next / 2 : position;
}
