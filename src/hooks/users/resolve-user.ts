import type { User } from '@/js/types';

export type UsersMap = ReadonlyMap<string, User>;

export function buildUsersMap(users: ReadonlyArray<User | null | undefined>): Map<string, User> {
  const map = new Map<string, User>();
  for (const user of users) if (user?.id) map.set(user.id, user);
  return map;
}

/** The full team record for anything carrying a user id; unknown ids keep the record as given. */
export function resolveUserIn<T extends { id?: string | null }>(
  usersMap: UsersMap,
  record: T | null | undefined,
): User | T | undefined {
  if (!record?.id) return undefined;
  return usersMap.get(record.id) ?? record;
}

export function resolveUsersIn<T extends { id?: string | null }>(
  usersMap: UsersMap,
  records: ReadonlyArray<T | null | undefined> | null | undefined,
): Array<User | T> {
  const resolved: Array<User | T> = [];
  for (const record of records ?? []) {
    const user = resolveUserIn(usersMap, record);
    if (user) resolved.push(user);
  }
  return resolved;
}
