import { describe, expect, it } from 'vitest';
import type { ReactNode } from 'react';
import { ApolloClient, ApolloLink } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { Observable } from 'rxjs';
import { act, renderHook } from '@testing-library/react';
import { GET_STATES_PROJECT } from '@/js/queries';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { useTaskStateUpdate } from './use-task-state-update';

describe('reorderColumns', () => {
  it('writes the new order at once and sends every id with positions 1 to 4', async () => {
    const sent: Record<string, unknown>[] = [];
    const link = new ApolloLink(
      (operation) =>
        new Observable((observer) => {
          sent.push(operation.variables);
          observer.next({ data: { updateStates: true } });
          observer.complete();
        }),
    );
    const client = new ApolloClient({ cache: createCache(), link });
    const states = ['a', 'b', 'c', 'd'].map((id, index) => ({ __typename: 'StateType' as const, id, value: id, icon: 1, position: index + 1 }));
    client.writeQuery({ query: GET_STATES_PROJECT, variables: { project: 'p1' }, data: { getStatesProject: states } });
    const wrapper = ({ children }: { children: ReactNode }) => <ApolloProvider client={client}>{children}</ApolloProvider>;
    const { result } = renderHook(() => useTaskStateUpdate('p1'), { wrapper });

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
    expect(sent).toEqual([{ ids: ['c', 'a', 'b', 'd'], positions: [1, 2, 3, 4] }]);
  });
});
