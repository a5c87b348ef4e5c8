import type { Project, User } from '@/js/types';
import type { UsersMap } from '@/hooks/users/resolve-user';
import { sortProjects } from './sort-projects';

/** The spaces the user belongs to, in stored order, each member swapped for the full team record. */
export function memberSpaces(
  projects: readonly Project[] | null | undefined,
  userId: string | undefined,
  usersMap: UsersMap,
): Project[] {
  if (!projects || !userId) return [];
  const mine = projects.filter((space) => space.users?.some((member) => member?.id === userId));
  return sortProjects(mine).map((space) => ({
    ...space,
    users: space.users?.map((member): User => ({ ...member, ...(usersMap.get(member.id) ?? {}), isAuth: member.isAuth })),
  }));
}

/** The cached space for anything carrying a space id; unknown ids keep the record as given. */
export function resolveProjectIn<T extends { id?: string | null }>(
  spaces: readonly Project[],
  record: T | null | undefined,
): Project | T | undefined {
  if (!record?.id) return undefined;
  return spaces.find((space) => space.id === record.id) ?? record;
}

/** Where to go after leaving a space: the first other space of the list, else the root. */
export function pathAfterLeaving(spaces: readonly Project[], leftId: string): string {
  const next = spaces.find((space) => space.id !== leftId);
  return next ? `/${next.id}` : '/';
}
