import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { GET_PROJECTS, GET_TEAM, GET_TEAMS, GET_USER, GET_USERS } from '@/js/queries';
import { useDashboardStore } from '@/components/stores';
import { scriptedClient, type SentOperation } from '@/test-support/apollo';
import { memberRecord, spaceRecord, teamRecord, userRecord } from '@/test-support/records';
import { renderWithProviders, routerLocation } from '@/test-support/render';
import Dashboard from './Dashboard';

const ME = '65a1b2c3d4e5f60718290001';
const S1 = '65a1b2c3d4e5f607182900a1';
const S2 = '65a1b2c3d4e5f607182900a2';
const PERSONAL = '65a1b2c3d4e5f607182900a0';

const team = (name: string, initialModal = true) =>
  teamRecord('team1', ME, {
    name,
    onboarding: {
      __typename: 'TeamOnboarding',
      role: null,
      teamSize: null,
      workType: null,
      currentTools: null,
      interestedFeatures: null,
      setupWorkspace: null,
      configureWorkspace: null,
      initialModal,
      createdAt: null,
      updatedAt: null,
    },
  });

const space = (id: string, name: string, position: number | null, isPersonal = false) =>
  spaceRecord(id, ME, { name, position, isPersonal, color: '#47A1ED' });

let sent: SentOperation[];

async function open(path: string, { teamName = 'Acme', initialModal = true } = {}) {
  // Queries stay unanswered: the frame must draw from what the cache holds.
  const scripted = scriptedClient({
    UpdateSpacePosition: { data: { updateSpacePosition: true } },
    DelProject: (variables) => ({ data: { delProject: { __typename: 'Project', id: variables.project } } }),
    ConfigureWorkspace: () => ({ data: { configureWorkspace: team('Acme') } }),
  });
  sent = scripted.sent;
  const { client } = scripted;
  client.writeQuery({ query: GET_USER, data: { getUser: userRecord(ME) } });
  client.writeQuery({ query: GET_TEAM, data: { getTeam: team(teamName, initialModal) } });
  client.writeQuery({ query: GET_TEAMS, data: { getTeams: [team(teamName, initialModal)] } });
  client.writeQuery({ query: GET_USERS, data: { getUsers: [memberRecord(ME)] } });
  client.writeQuery({
    query: GET_PROJECTS,
    data: { getProjects: [space(S2, 'Beta', 200), space(PERSONAL, 'Personal', null, true), space(S1, 'Alpha', 100)] },
  });
  const onReady = vi.fn();
  await renderWithProviders(<Dashboard onReady={onReady} />, {
    client,
    at: path,
    routes: ['/chats/:chatid?', '/:project/:category?/:id?/d/:id2', '/:project/:category?/:id?/:id2?'],
    theme: true,
  });
  return onReady;
}

const row = (id: string) => document.querySelector(`[data-space-id="${id}"] > .bl-tree-row`) as HTMLElement;
const spaceNames = () => [...document.querySelectorAll('[data-space-name]')].map((n) => n.textContent);

beforeEach(() => {
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: ME, email: 'ann@example.org', teamId: 'team1' }))}; path=/`;
  useDashboardStore.setState({ modal: null, slidebar: null, chatId: null, isSidebarActive: true });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('Dashboard', () => {
  it('shows the tasks screen for all spaces with All Spaces highlighted, and reports ready', async () => {
    const onReady = await open('/overview/tasks');
    expect(await screen.findByRole('heading', { name: 'Tasks' }, { timeout: 10_000 })).toBeTruthy();
    expect(screen.getByTestId('all-spaces').hasAttribute('data-selected')).toBe(true);
    expect(document.querySelectorAll('.bl-tree-row[data-selected]')).toHaveLength(1);
    expect(document.querySelector('[data-rail="tasks"]')?.hasAttribute('data-active')).toBe(true);
    expect(onReady).toHaveBeenCalledTimes(1);
  });

  it('lists the spaces in stored order and shows a team named "app" as Brisklane', async () => {
    await open('/overview', { teamName: 'app' });
    expect(spaceNames()).toEqual(['Alpha', 'Beta', 'Personal']);
    expect(screen.getByTestId('team-name').textContent).toBe('Brisklane');
  });

  it('on meetings highlights the space but expands nothing, and the expander does nothing', async () => {
    await open(`/${S1}/meets`);
    expect(row(S1).hasAttribute('data-selected')).toBe(true);
    const expander = within(row(S1)).getByRole('button', { name: 'Expand' });
    fireEvent.click(expander);
    expect(document.querySelector('.bl-tree-children')).toBeNull();
    expect(routerLocation.pathname).toBe(`/${S1}/meets`);
  });

  it('expands the route space under tasks, and a row click keeps the screen', async () => {
    await open(`/${S1}/tasks`);
    expect(document.querySelector(`.bl-tree-children[data-space="${S1}"]`)).not.toBeNull();
    await act(async () => fireEvent.click(row(S2)));
    expect(routerLocation.pathname).toBe(`/${S2}/tasks`);
    expect(document.querySelector(`.bl-tree-children[data-space="${S2}"]`)).not.toBeNull();
    expect(document.querySelector(`.bl-tree-children[data-space="${S1}"]`)).toBeNull();
  });

  it('titles a chat route with its chat, and an unknown chat with nothing', async () => {
    await open(`/chats/${S1}`);
    expect((await screen.findByTestId('chat-view', {}, { timeout: 10_000 })).getAttribute('data-chat-id')).toBe(S1);
    expect(screen.getByTestId('title-name').textContent).toBe('Alpha');
    expect(document.querySelector('[data-rail="chats"]')?.hasAttribute('data-active')).toBe(true);
    expect(screen.getByTestId('chat-navigation')).toBeTruthy();
    cleanup();
    await open('/chats/65a1b2c3d4e5f6071829ffff');
    expect(screen.getByTestId('title-area').textContent).toBe('');
  });

  it('draws no secondary panel on the profile screens', async () => {
    await open(`/${S1}/profile/members`);
    expect(await screen.findByTestId('members', {}, { timeout: 5000 })).toBeTruthy();
    expect(screen.queryByTestId('secondary-panel')).toBeNull();
  });

  it('shows an error left on the address and replaces it by the bare path', async () => {
    await open(`/${S1}/tasks?error=Token%20expired`);
    await waitFor(() => expect(routerLocation.search).toBe(''));
    expect(routerLocation).toMatchObject({ pathname: `/${S1}/tasks`, navigationType: 'REPLACE' });
    expect(screen.getByText('Error:')).toBeTruthy();
    expect(screen.getByText('Token expired')).toBeTruthy();
  });

  it('opens the calendar slide-bar and the sync dialog together after a calendar sync', async () => {
    await open('/overview?calendar=1');
    await waitFor(() => expect(routerLocation.search).toBe(''));
    expect(useDashboardStore.getState()).toMatchObject({ slidebar: 'calendar', modal: { type: 'syncCalendar' } });
    expect(screen.getByTestId('slidebar').hasAttribute('data-open')).toBe(true);
    expect(screen.getByText('synced with success')).toBeTruthy();
  });

  it('reorders spaces by dropping, and sends nothing for a drop on the same row', async () => {
    await open('/overview');
    const dataTransfer = { setData: () => {}, effectAllowed: '' };
    const drag = async (from: string, to: string) => {
      await act(async () => {
        fireEvent.dragStart(row(from), { dataTransfer });
        fireEvent.dragOver(row(to), { dataTransfer });
        fireEvent.drop(row(to), { dataTransfer });
      });
    };
    await drag(S1, S1);
    expect(sent.filter((op) => op.name === 'UpdateSpacePosition')).toEqual([]);

    await drag(S2, S1);
    expect(sent.filter((op) => op.name === 'UpdateSpacePosition')).toEqual([
      { name: 'UpdateSpacePosition', variables: { project: S2, position: 50 } },
    ]);
    await waitFor(() => expect(spaceNames()).toEqual(['Beta', 'Alpha', 'Personal']));
  });

  it('leaving a space from its menu goes to the next space of the list', async () => {
    await open(`/${S1}/tasks`);
    fireEvent.contextMenu(row(S1));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Leave Space' }));
    await act(async () => fireEvent.click(await screen.findByRole('button', { name: 'Leave' })));
    await waitFor(() => expect(routerLocation.pathname).toBe(`/${S2}`));
    expect(sent).toContainEqual({ name: 'DelProject', variables: { project: S1 } });
    await waitFor(() => expect(spaceNames()).toEqual(['Beta', 'Personal']));
  });

  it('previews another screen’s tree only after the pointer rests on its entry for a second', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    await open(`/${S1}/tasks`);
    const docs = document.querySelector('[data-rail="docs"]') as HTMLElement;
    fireEvent.pointerEnter(docs);
    await act(async () => vi.advanceTimersByTime(900));
    expect(document.querySelector(`.bl-tree-children[data-space="${S1}"]`)?.getAttribute('data-category')).toBe('tasks');
    await act(async () => vi.advanceTimersByTime(200));
    expect(document.querySelector(`.bl-tree-children[data-space="${S1}"]`)?.getAttribute('data-category')).toBe('docs');
    expect(routerLocation.pathname).toBe(`/${S1}/tasks`);
    fireEvent.pointerLeave(document.querySelector('.bl-sidebar') as HTMLElement);
    expect(document.querySelector(`.bl-tree-children[data-space="${S1}"]`)?.getAttribute('data-category')).toBe('tasks');
  });

  it('marks a team welcomed once and opens the welcome dialog on its first visit', async () => {
    await open('/overview', { initialModal: false });
    await waitFor(() => expect(sent.some((op) => op.name === 'ConfigureWorkspace')).toBe(true));
    const configure = sent.find((op) => op.name === 'ConfigureWorkspace');
    expect(configure?.variables).toMatchObject({ team: 'team1', onboarding: { initialModal: true, workType: [], role: '' } });
    expect(useDashboardStore.getState().modal?.type).toBe('welcomeuser');
  });
});
