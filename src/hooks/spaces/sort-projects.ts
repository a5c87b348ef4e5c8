import type { Project } from '@/js/types';

const hasPosition = (space: Pick<Project, 'position'>) => Boolean(space.position);

/**
 * Stored order: ascending position; spaces never placed by hand go after the placed ones
 * and keep their order, the personal space first among them.
 */
export function compareProjects(a: Project, b: Project): number {
  const aPlaced = hasPosition(a);
  const bPlaced = hasPosition(b);
  if (!aPlaced && !bPlaced) {
    if (a.isPersonal && !b.isPersonal) return -1;
    if (b.isPersonal && !a.isPersonal) return 1;
    return 0;
  }
  if (!aPlaced) return 1;
  if (!bPlaced) return -1;
  return (a.position as number) - (b.position as number);
}

export function sortProjects<T extends Project>(spaces: readonly T[]): T[] {
  return [...spaces].sort(compareProjects);
}
