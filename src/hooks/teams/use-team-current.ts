import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import type { WatchQueryFetchPolicy } from '@apollo/client';
import { GET_TEAM } from '@/js/queries';
import type { Team } from '@/js/types';
import { useUsers } from '@/hooks/users';

export interface UseTeamCurrentOptions {
  fetchPolicy?: WatchQueryFetchPolicy;
  skip?: boolean;
}

/** The current team, with `invited` holding every team user, registered or not. */
export function useTeamCurrent({ fetchPolicy = 'cache-first', skip = false }: UseTeamCurrentOptions = {}) {
  const { data, loading, error } = useQuery<{ getTeam: Team | null }>(GET_TEAM, { fetchPolicy, skip });
  const { users } = useUsers({ skip });
  const team = useMemo(() => (data?.getTeam ? { ...data.getTeam, invited: users } : undefined), [data, users]);
  return { team, users, loading: loading && !data, error };
}
