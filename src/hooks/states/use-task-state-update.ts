import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { UPDATE_STATE, UPDATE_STATES } from '@/js/queries';
import type { StateType } from '@/js/types';
import { reorderStates } from './columns';
import { replaceState, writeCachedStates } from './state-cache';

interface UpdateStateData {
  updateState: StateType | null;
}

export interface StateChange {
  state: string;
  value?: string;
  icon?: number;
  position?: number;
}

export function useTaskStateUpdate(spaceId: string | null | undefined) {
  const client = useApolloClient();
  const [mutateState] = useMutation<UpdateStateData>(UPDATE_STATE);
  const [mutateStates] = useMutation(UPDATE_STATES);

  const updateState = useCallback(
    async (change: StateChange) => {
      const result = await mutateState({
        variables: change,
        update: (cache, { data }) => {
          const updated = data?.updateState;
          if (updated && spaceId) writeCachedStates(cache, spaceId, replaceState(updated));
        },
      });
      return result.data?.updateState ?? undefined;
    },
    [mutateState, spaceId],
  );

  const updateTaskStatesPositions = useCallback(
    (ids: string[], positions: number[]) => mutateStates({ variables: { ids, positions } }),
    [mutateStates],
  );

  /** Shown at once; the service is told afterwards, and a refusal only shows on the next fetch. */
  const reorderColumns = useCallback(
    async (columns: readonly StateType[], stateId: string, toIndex: number) => {
      const reordered = reorderStates(columns, stateId, toIndex);
      if (spaceId) writeCachedStates(client.cache, spaceId, () => reordered.filter((state) => !state.empty));
      const sent = reordered.filter((state) => !state.empty);
      await updateTaskStatesPositions(
        sent.map((state) => state.id),
        sent.map((state) => state.position ?? 0),
      );
      return reordered;
    },
    [client, spaceId, updateTaskStatesPositions],
  );

  return { updateState, updateTaskStatesPositions, reorderColumns };
}
