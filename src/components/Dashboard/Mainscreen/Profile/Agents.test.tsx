import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { GET_TEAM, GET_TEAMS, GET_USER, GET_USERS } from '@/js/queries';
import { scriptedClient } from '@/test-support/apollo';
import { teamRecord, userRecord } from '@/test-support/records';
import { renderWithProviders } from '@/test-support/render';
import { Agents } from './Agents';

afterEach(cleanup);

describe('Agents', () => {
  it('starts each switch from its team flag and sends only the one changed flag', async () => {
    // The service left the Knowledge Assistant's flag unset; the Daily Reporter is on.
    const team = teamRecord('t1', 'u1', { reportsAi: true, ambientAnswers: null });
    const scripted = scriptedClient({ UpdateTeam: (v) => ({ data: { updateTeam: { ...team, ...v, id: 't1' } } }) });
    scripted.client.writeQuery({ query: GET_USER, data: { getUser: userRecord('u1') } });
    scripted.client.writeQuery({ query: GET_USERS, data: { getUsers: [] } });
    scripted.client.writeQuery({ query: GET_TEAM, data: { getTeam: team } });
    scripted.client.writeQuery({ query: GET_TEAMS, data: { getTeams: [team] } });
    await renderWithProviders(<Agents />, { client: scripted.client, theme: true });

    const knowledge = within(screen.getByTestId('agent-knowledge-assistant')).getByRole('switch') as HTMLInputElement;
    const reporter = within(screen.getByTestId('agent-daily-reporter')).getByRole('switch') as HTMLInputElement;
    expect(knowledge.checked).toBe(false);
    expect(reporter.checked).toBe(true);

    await act(async () => {
      fireEvent.click(knowledge);
    });
    expect(knowledge.checked).toBe(true);
    expect(scripted.sent.filter((op) => op.name === 'UpdateTeam')).toEqual([
      { name: 'UpdateTeam', variables: { team: 't1', ambientAnswers: true } },
    ]);
  });
});
