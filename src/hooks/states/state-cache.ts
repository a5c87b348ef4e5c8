import type { ApolloCache } from '@apollo/client';
import { GET_STATES_PROJECT } from '@/js/queries';
import type { StateType } from '@/js/types';

interface StatesData {
  getStatesProject: StateType[] | null;
}

/** Rewrites the cached states of a space; does nothing when they are not cached. */
export function writeCachedStates(cache: ApolloCache, spaceId: string, change: (states: StateType[]) => StateType[]): void {
  const variables = { project: spaceId };
  const cached = cache.readQuery<StatesData>({ query: GET_STATES_PROJECT, variables });
  if (!cached?.getStatesProject) return;
  const states = change(cached.getStatesProject.slice()).map((state) => ({ __typename: 'StateType' as const, ...state }));
  cache.writeQuery<StatesData>({ query: GET_STATES_PROJECT, variables, data: { getStatesProject: states } });
}

export const appendState = (state: StateType) => (states: StateType[]) =>
  states.some((entry) => entry.id === state.id) ? states : [...states, state];

export const replaceState = (state: StateType) => (states: StateType[]) =>
  states.map((entry) => (entry.id === state.id ? { ...entry, ...state } : entry));
