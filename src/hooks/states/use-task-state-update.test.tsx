import { describe, expect, it } from 'vitest';
import { act } from '@testing-library/react';
import { GET_STATES_PROJECT } from '@/js/queries';
import { scriptedClient } from '@/test-support/apollo';
import { renderHookWithProviders } from '@/test-support/render';
import { useTaskStateUpdate } from './use-task-state-update';

describe('reorderColumns', () => {
  it('writes the new order at once and sends every id with positions 1 to 4', async () => {
    const { client, sent } = scriptedClient({ UpdateStates: { data: { updateStates: true } } });
    const states = ['a', 'b', 'c', 'd'].map((id, index) => ({
      __typename: 'StateType' as const,
      id,
      value: id,
      icon: 1,
      position: index + 1,
    }));
    client.writeQuery({ query: GET_STATES_PROJECT, variables: { project: 'p1' }, data: { getStatesProject: states } });
    const { result } = renderHookWithProviders(() => useTaskStateUpdate('p1'), { client });

    await act(() => result.current.reorderColumns(states, 'c', 0));

    const cached = client.readQuery<{ getStatesProject: { id: string; position: number }[] }>({
      query: GET_STATES_PROJECT,
      variables: { project: 'p1' },
    });
    expect(cached?.getStatesProject.map((state) => [state.id, state.position])).toEqual([
      ['c', 1],
      ['a', 2],
      ['b', 3],
      ['d', 4],
    ]);
    expect(sent).toEqual([{ name: 'UpdateStates', variables: { ids: ['c', 'a', 'b', 'd'], positions: [1, 2, 3, 4] } }]);
  });
});
