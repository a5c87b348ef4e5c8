import { useSubscription } from '@apollo/client/react';
import { SUB_DOC } from '@/js/queries';
import type { WallType } from '@/js/types';
import { updateDocCache } from '@/utils/cache-utils';

/** Other people's changes to the team's documents, filed into the cached lists as they arrive. */
export function useDocSubscription(teamId: string | undefined): void {
  useSubscription<{ subDoc: WallType | null }>(SUB_DOC, {
    skip: !teamId,
    variables: { team: teamId ?? '' },
    onData: ({ client, data }) => updateDocCache(client.cache, data.data?.subDoc && { ...data.data.subDoc }),
  });
}
