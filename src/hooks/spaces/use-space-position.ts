import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { UPDATE_SPACE_POSITION } from '@/js/queries';
import type { Project } from '@/js/types';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { setSpacePositionInProjects } from './space-cache';
import { calculateSpacePosition } from './space-position';

/** Drops a space of the shown list at another index; the same index or no target sends nothing. */
export function useSpacePosition() {
  const [mutate] = useMutation<{ updateSpacePosition: boolean | null }>(UPDATE_SPACE_POSITION);
  return useCallback(
    async (shown: readonly Project[], source: number, destination: number | null | undefined) => {
      if (destination === null || destination === undefined || destination === source) return;
      const moved = shown[source];
      if (!moved) return;
      const position = calculateSpacePosition(shown, source, destination);
      await settleMutation(
        mutate({
          variables: { project: moved.id, position },
          optimisticResponse: { updateSpacePosition: true },
          update: (cache) => setSpacePositionInProjects(cache, moved.id, position),
        }),
        'Moving the space failed:',
      );
    },
    [mutate],
  );
}
