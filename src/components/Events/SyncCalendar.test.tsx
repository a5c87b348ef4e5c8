import { cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { GET_CALENDAR_ACCOUNTS, GET_CALENDARS, GET_USER } from '@/js/queries';
import { googleCalendarUrl, tasksFeedOn } from '@/hooks/events';
import { scriptedClient } from '@/test-support/apollo';
import { userRecord } from '@/test-support/records';
import { renderWithProviders } from '@/test-support/render';
import SyncCalendar from './SyncCalendar';

const ME = '65a1b2c3d4e5f60718290001';
const ACCOUNT = '65a1b2c3d4e5f607182900c1';

const account = (id: string, fields: Record<string, unknown>) => ({
  __typename: 'CalendarAccount',
  id,
  email: null,
  picture: null,
  feature: null,
  type: 'google',
  active: null,
  error: null,
  ...fields,
});

const calendar = (id: string, summary: string, selected: boolean) => ({
  __typename: 'Calendar',
  id,
  synced: { __typename: 'CalendarAccount', id: ACCOUNT },
  selected,
  googleid: `${summary}@google.test`,
  summary,
  description: null,
  backgroundColor: '#16a765',
});

async function open(accounts: unknown[], calendars: unknown[]) {
  const scripted = scriptedClient({
    GetCalendarAccounts: { data: { getCalendarAccounts: accounts } },
    GetCalendars: { data: { getCalendars: calendars } },
    SelectCalendar: (v) => ({ data: { selectCalendar: { ...calendar(String(v.googleid), 'Work', Boolean(v.selected)) } } }),
    SyncFeatureCalendar: (v) => ({
      data: {
        syncFeatureCalendar: account('65a1b2c3d4e5f607182900f1', { type: 'feature', feature: v.feature, active: v.active }),
      },
    }),
    RemoveCalendarAccount: (v) => ({
      data: { removeCalendarAccount: { __typename: 'CalendarAccount', id: v.account, email: 'a@g.test', picture: null } },
    }),
  });
  scripted.client.writeQuery({ query: GET_USER, data: { getUser: userRecord(ME) } });
  scripted.client.writeQuery({ query: GET_CALENDAR_ACCOUNTS, data: { getCalendarAccounts: accounts } });
  scripted.client.writeQuery({ query: GET_CALENDARS, data: { getCalendars: calendars } });
  await renderWithProviders(<SyncCalendar onClose={() => undefined} />, { client: scripted.client, theme: true });
  return scripted.sent;
}

afterEach(cleanup);

describe('SyncCalendar', () => {
  it('chooses calendars of the shown account, removes accounts and tells an account that failed', async () => {
    const sent = await open(
      [account(ACCOUNT, { email: 'ada@gmail.test', error: 'Google no longer allows access' })],
      [calendar('65a1b2c3d4e5f607182900d1', 'Ada', true), calendar('65a1b2c3d4e5f607182900d2', 'Work', false)],
    );
    const dialog = await screen.findByTestId('sync-calendar');
    expect(within(dialog).getByRole('alert').textContent).toContain('no longer allows access');
    const choices = within(dialog).getAllByTestId('calendar-choice');
    expect(choices.map((c) => c.textContent)).toEqual(['Ada', 'Work']);
    fireEvent.click(within(choices[1]).getByRole('checkbox'));
    await waitFor(() =>
      expect(sent.find((s) => s.name === 'SelectCalendar')?.variables).toEqual({
        googleid: '65a1b2c3d4e5f607182900d2',
        selected: true,
      }),
    );
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove account' }));
    await waitFor(() => expect(sent.find((s) => s.name === 'RemoveCalendarAccount')?.variables).toEqual({ account: ACCOUNT }));
    await waitFor(() => expect(screen.getByText("Looks like you didn't sync an account yet")).toBeTruthy());
  });

  it('turns the tasks feed off when it has no account yet', async () => {
    const sent = await open([], []);
    fireEvent.click(await screen.findByRole('tab', { name: 'Brisklane Features' }));
    const box = within(screen.getByTestId('tasks-feed')).getByRole('checkbox') as HTMLInputElement;
    expect(box.checked).toBe(true);
    fireEvent.click(box);
    await waitFor(() =>
      expect(sent.find((s) => s.name === 'SyncFeatureCalendar')?.variables).toEqual({ feature: 'tasks', active: false }),
    );
    await waitFor(() => expect(box.checked).toBe(false));
  });
});

describe('calendar connection helpers', () => {
  it('starts at the service with the page and the user in a Base64 state', () => {
    const url = new URL(googleCalendarUrl('https://work.example/', 'https://work.example/overview?x=1', ME));
    expect(url.pathname).toBe('/api/oauth/google/start');
    expect(JSON.parse(atob(url.searchParams.get('state') ?? ''))).toEqual({
      authType: 'calendar',
      redirectUri: 'https://work.example/overview?x=1',
      userId: ME,
    });
  });

  it('shows task deadlines unless their feed is off', () => {
    expect(tasksFeedOn([])).toBe(true);
    expect(tasksFeedOn([{ id: 'a', type: 'feature', feature: 'tasks', active: false }])).toBe(false);
    expect(tasksFeedOn([{ id: 'a', type: 'feature', feature: 'tasks', active: true }])).toBe(true);
  });
});
