import type { Project } from '@/js/types';

export interface SpaceEventOutcome {
  /** The space belongs in the user's list (added or updated) or leaves it. */
  keep: boolean;
  /** Where to go when the user was looking at a space they no longer belong to. */
  redirect?: string;
}

/**
 * What a live space change means for this user: a space that no longer lists them leaves
 * their list, and if it is the one on screen they move to their first remaining space,
 * keeping the screen.
 */
export function spaceEventOutcome(
  changed: Project,
  userId: string | undefined,
  shown: readonly Project[],
  route: { project?: string; category?: string },
): SpaceEventOutcome {
  const member = Boolean(userId && changed.users?.some((user) => user?.id === userId));
  if (member) return { keep: true };
  if (route.project !== changed.id) return { keep: false };
  const next = shown.find((space) => space.id !== changed.id);
  const base = next ? `/${next.id}` : '/overview';
  return { keep: false, redirect: route.category ? `${base}/${route.category}` : base };
}
