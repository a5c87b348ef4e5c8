import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_USERS } from '@/js/queries';
import type { User } from '@/js/types';
import { buildUsersMap, resolveUserIn, resolveUsersIn } from './resolve-user';

export interface UseUsersOptions {
  fetchPolicy?: 'cache-first' | 'cache-only';
  skip?: boolean;
}

interface GetUsersData {
  getUsers: User[] | null;
}

const NO_USERS: User[] = [];

/** The team's users, and readers that swap a bare member reference for the full record. */
export function useUsers({ fetchPolicy = 'cache-first', skip = false }: UseUsersOptions = {}) {
  const { data, loading } = useQuery<GetUsersData>(GET_USERS, { fetchPolicy, skip });
  const users = data?.getUsers ?? NO_USERS;
  const usersMap = useMemo(() => buildUsersMap(users), [users]);
  const resolveUser = useCallback(
    <T extends { id?: string | null }>(record: T | null | undefined) => resolveUserIn(usersMap, record),
    [usersMap],
  );
  const resolveUsers = useCallback(
    <T extends { id?: string | null }>(records: ReadonlyArray<T | null | undefined> | null | undefined) =>
      resolveUsersIn(usersMap, records),
    [usersMap],
  );
  return { users, usersMap, resolveUser, resolveUsers, loadingUsers: loading };
}
