import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_WALL } from '@/js/queries';
import type { WallType } from '@/js/types';
import { updateDocCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { changedDoc, readCachedDoc, type DocChange } from './doc-cache';

export function useDocUpdate() {
  const client = useApolloClient();
  const [mutate] = useMutation<{ updateWall: WallType | null }>(EDI_WALL);
  const ediDoc = useCallback(
    (options: { variables: DocChange }) => {
      const known = readCachedDoc(client.cache, options.variables.wall);
      return settleMutation(
        mutate({
          variables: options.variables,
          // Without the cached record the provisional answer would blank the document's fields.
          optimisticResponse: known ? { updateWall: changedDoc(known, options.variables) } : undefined,
          update: (cache, { data }) => updateDocCache(cache, data?.updateWall && { ...data.updateWall }),
        }),
        'Saving the document failed:',
      );
    },
    [client, mutate],
  );
  return { ediDoc };
}
