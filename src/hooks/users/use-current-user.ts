import { useQuery } from '@apollo/client/react';
import { GET_USER } from '@/js/queries';
import type { User } from '@/js/types';
import { readSessionUser } from '@/utils/apollo/session-cookies';

interface GetUserData {
  getUser: User | null;
}

/** The signed-in user; the session cookie names them before the record arrives. */
export function useCurrentUser({ skip = false }: { skip?: boolean } = {}) {
  const { data, loading } = useQuery<GetUserData>(GET_USER, { fetchPolicy: 'cache-first', skip });
  const user = data?.getUser ?? undefined;
  const userId = user?.id ?? readSessionUser()?.id;
  return { user, userId, loading };
}
