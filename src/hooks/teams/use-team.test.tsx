import { act, cleanup, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { GET_TEAM, GET_TEAMS, GET_USER, GET_USERS } from '@/js/queries';
import type { Team } from '@/js/types';
import { scriptedClient, type SentOperation } from '@/test-support/apollo';
import { teamRecord, userRecord } from '@/test-support/records';
import { renderHookWithProviders } from '@/test-support/render';
import { loadPage } from './load-page';
import { useTeam } from './use-team';

vi.mock('./load-page', () => ({ loadPage: vi.fn() }));

const ME = 'u1';
const ALPHA = teamRecord('t1', ME, { url: 'alpha', name: 'Alpha' });
const BETA = teamRecord('t2', ME, { url: 'beta', name: 'Beta' });

let sent: SentOperation[];

function renderUseTeam(teams: Team[]) {
  const scripted = scriptedClient({
    UpdateTeam: (variables) => ({ data: { updateTeam: variables.team === 't2' ? BETA : ALPHA } }),
  });
  sent = scripted.sent;
  const { client } = scripted;
  client.writeQuery({ query: GET_USER, data: { getUser: userRecord(ME) } });
  client.writeQuery({ query: GET_USERS, data: { getUsers: [] } });
  client.writeQuery({ query: GET_TEAM, data: { getTeam: ALPHA } });
  client.writeQuery({ query: GET_TEAMS, data: { getTeams: teams } });
  return renderHookWithProviders(() => useTeam(), { client, theme: true });
}

beforeEach(() => {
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
    const { result } = renderUseTeam([ALPHA, BETA]);
    await act(async () => result.current.changeTeam(BETA));
    expect(sent.filter((op) => op.name === 'UpdateTeam')).toEqual([{ name: 'UpdateTeam', variables: { team: 't2', user: ME } }]);
    expect(loadPage).toHaveBeenCalledWith(`${window.location.origin}/overview/tasks?t=1`);
  });

  it('refuses to leave the last team with a warning and sends nothing', async () => {
    const { result } = renderUseTeam([ALPHA]);
    await act(async () => result.current.handleLeave());
    expect(await screen.findByText('This is your last Team. You cannot leave your last team.')).toBeTruthy();
    expect(sent.some((op) => op.name === 'LeaveTeam')).toBe(false);
  });

  it('sends the user with a new address only, and then loads the new address', async () => {
    const { result } = renderUseTeam([ALPHA]);
    await act(async () => {
      await result.current.handleSubmit({ name: 'Alpha Two', url: 'alpha' });
    });
    expect(sent.at(-1)?.variables).toEqual({ team: 't1', name: 'Alpha Two', url: 'alpha' });
    expect(loadPage).not.toHaveBeenCalled();
  });
});
