import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_PRIVATS } from '@/js/queries';
import type { Privat } from '@/js/types';
import { useCurrentUser } from '@/hooks/users';

/** The private chats, and the one shared with a given person. */
export function usePrivatsData() {
  const { data, loading, error } = useQuery<{ getPrivats: Privat[] | null }>(GET_PRIVATS);
  const { userId } = useCurrentUser();
  const privats = useMemo(() => data?.getPrivats ?? [], [data]);
  const getPrivatIdByUserId = useCallback(
    (otherId: string | null | undefined) => {
      if (!otherId || !userId) return undefined;
      return privats.find((p) => p.users?.some((u) => u?.id === otherId))?.id;
    },
    [privats, userId],
  );
  return { privats, loading, error, getPrivatIdByUserId };
}
