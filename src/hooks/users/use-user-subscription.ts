import { useSubscription } from '@apollo/client/react';
import { SUB_USER } from '@/js/queries';
import type { User } from '@/js/types';
import { updateUserCache } from '@/utils/cache-utils';

/** Teammates' profile changes, filed into the cached user lists as they arrive. */
export function useUserSubscription(teamId: string | undefined): void {
  useSubscription<{ subUser: User | null }>(SUB_USER, {
    skip: !teamId,
    variables: { team: teamId ?? '' },
    onData: ({ client, data }) => {
      if (data.data?.subUser) updateUserCache(client.cache, { ...data.data.subUser } as never);
    },
  });
}
