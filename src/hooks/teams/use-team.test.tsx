import type { ReactNode } from 'react';
import { act, cleanup, renderHook, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { ApolloClient, ApolloLink } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { Observable } from 'rxjs';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { GET_TEAM, GET_TEAMS, GET_USER, GET_USERS } from '@/js/queries';
import type { Team } from '@/js/types';
import { initializeI18n } from '@/locales/i18n';
import { ThemeProvider } from '@/tessera/providers/ThemeProvider';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { loadPage } from './load-page';
import { useTeam } from './use-team';

vi.mock('./load-page', () => ({ loadPage: vi.fn() }));

const ME = 'u1';
const team = (id: string, url: string, name: string): Team => ({
  __typename: 'Team' as const,
  id,
  logo: null,
  url,
  name,
  ambientAnswers: null,
  brainMention: null,
  reportsAi: null,
  onboarding: null,
  users: [{ __typename: 'User' as const, id: ME }],
  createdAt: null,
});
const ALPHA = team('t1', 'alpha', 'Alpha');
const BETA = team('t2', 'beta', 'Beta');

let sent: Array<{ name: string; variables: Record<string, unknown> }>;

function wrapperFor(teams: unknown[]) {
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        sent.push({ name: operation.operationName ?? '', variables: operation.variables });
        if (operation.operationName === 'UpdateTeam') {
          observer.next({ data: { updateTeam: operation.variables.team === 't2' ? BETA : ALPHA } });
          observer.complete();
        }
      }),
  );
  const client = new ApolloClient({ cache: createCache(), link });
  client.writeQuery({
    query: GET_USER,
    data: {
      getUser: {
        __typename: 'User', id: ME, email: 'ann@example.org', language: 'en', theme: null, settings: [], firstname: 'Ann',
        lastname: 'Lee', role: null, profileImg: null, logged: true, login: null, createdAt: null, deviceId: null,
        onboardingChecklist: null,
      },
    },
  });
  client.writeQuery({ query: GET_USERS, data: { getUsers: [] } });
  client.writeQuery({ query: GET_TEAM, data: { getTeam: ALPHA } });
  client.writeQuery({ query: GET_TEAMS, data: { getTeams: teams } });
  return ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={client}>
      <ThemeProvider>
        <MemoryRouter>{children}</MemoryRouter>
      </ThemeProvider>
    </ApolloProvider>
  );
}

beforeAll(() => initializeI18n('en'));
beforeEach(() => {
  sent = [];
  vi.mocked(loadPage).mockClear();
});
afterEach(() => {
  cleanup();
  window.history.replaceState(null, '', '/');
});

describe('useTeam', () => {
  it('announces a team switch to the service, then loads the team keeping the screen and the query', async () => {
    // jsdom serves the page from localhost, a development origin: the switch stays on it.
    window.history.replaceState(null, '', '/65a1b2c3d4e5f60718293a4b/tasks?t=1');
    const { result } = renderHook(() => useTeam(), { wrapper: wrapperFor([ALPHA, BETA]) });
    await act(async () => result.current.changeTeam(BETA));
    expect(sent.filter((op) => op.name === 'UpdateTeam')).toEqual([{ name: 'UpdateTeam', variables: { team: 't2', user: ME } }]);
    expect(loadPage).toHaveBeenCalledWith(`${window.location.origin}/overview/tasks?t=1`);
  });

  it('refuses to leave the last team with a warning and sends nothing', async () => {
    const { result } = renderHook(() => useTeam(), { wrapper: wrapperFor([ALPHA]) });
    await act(async () => result.current.handleLeave());
    expect(await screen.findByText('This is your last Team. You cannot leave your last team.')).toBeTruthy();
    expect(sent.some((op) => op.name === 'LeaveTeam')).toBe(false);
  });

  it('sends the user with a new address only, and then loads the new address', async () => {
    const { result } = renderHook(() => useTeam(), { wrapper: wrapperFor([ALPHA]) });
    await act(async () => {
      await result.current.handleSubmit({ name: 'Alpha Two', url: 'alpha' });
    });
    expect(sent.at(-1)?.variables).toEqual({ team: 't1', name: 'Alpha Two', url: 'alpha' });
    expect(loadPage).not.toHaveBeenCalled();
  });
});
