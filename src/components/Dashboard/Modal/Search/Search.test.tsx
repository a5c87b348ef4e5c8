import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { GET_PROJECTS, GET_USER, GET_USERS } from '@/js/queries';
import { useDashboardStore } from '@/components/stores';
import { scriptedClient } from '@/test-support/apollo';
import { memberRecord, spaceRecord, userRecord } from '@/test-support/records';
import { renderWithProviders, routerLocation } from '@/test-support/render';
import Search from './Search';

const ME = 'u1';

const hit = (fields: Record<string, unknown>) => ({
  __typename: 'SearchType',
  id: 't1',
  type: 'Task',
  logo: null,
  color: null,
  title: 'Roadmap for Q3 mapping',
  emoji: null,
  createdAt: '2026-03-10T09:00:00.000Z',
  description: null,
  project: 's1',
  projectTitle: 'Launch',
  projectLogo: null,
  projectColor: null,
  messageId: null,
  messageType: null,
  link: null,
  ...fields,
});

async function renderSearch(answer: (vars: Record<string, unknown>) => unknown[] = () => [hit({})]) {
  const scripted = scriptedClient({ GetSearch: (vars) => ({ data: { getSearch: answer(vars) } }) });
  const { client } = scripted;
  client.writeQuery({ query: GET_USER, data: { getUser: userRecord(ME) } });
  client.writeQuery({ query: GET_USERS, data: { getUsers: [memberRecord(ME)] } });
  client.writeQuery({ query: GET_PROJECTS, data: { getProjects: [spaceRecord('s1', ME, { name: 'Launch' })] } });
  useDashboardStore.getState().setModal('search');
  await renderWithProviders(<Search />, { client, theme: true, at: '/s1/docs' });
  return scripted;
}

const searches = (sent: { name: string; variables: Record<string, unknown> }[]) =>
  sent.filter((o) => o.name === 'GetSearch').map((o) => o.variables);

beforeEach(() => {
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: ME }))}; path=/`;
});
afterEach(cleanup);

describe('search dialog', () => {
  it('sends one query for a burst of typing and shows the words in bold', async () => {
    const { sent } = await renderSearch();
    expect(screen.getByTestId('search-initial')).toBeTruthy();
    const field = screen.getByPlaceholderText('Search across your work with AI');
    for (const value of ['r', 'ro', 'road', 'road m', 'road map']) fireEvent.change(field, { target: { value } });
    await waitFor(() => expect(screen.getByText('1 result')).toBeTruthy());
    expect(searches(sent)).toEqual([{ text: 'road map', filter: 'All', startdate: null, enddate: null }]);
    const bold = [...document.querySelectorAll('.bl-search-row__title b')].map((b) => b.textContent);
    expect(bold).toEqual(['Road', 'map', 'map']);
  });

  it('queries again at once when a filter changes, and Clear resets the space and the kind', async () => {
    const { sent } = await renderSearch();
    fireEvent.change(screen.getByPlaceholderText('Search across your work with AI'), { target: { value: 'kiwi' } });
    await waitFor(() => expect(searches(sent)).toHaveLength(1));
    fireEvent.click(screen.getByRole('button', { name: 'Docs' }));
    await waitFor(() => expect(searches(sent)).toHaveLength(2));
    fireEvent.click(screen.getByRole('button', { name: 'Project' }));
    fireEvent.click(screen.getByRole('option', { name: 'Launch' }));
    await waitFor(() => expect(searches(sent).at(-1)).toMatchObject({ filter: 'Docs', space: 's1' }));
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(screen.getByRole('button', { name: 'All' }).getAttribute('aria-pressed')).toBe('true');
    await waitFor(() => expect(searches(sent).at(-1)).toEqual({ text: 'kiwi', filter: 'All', startdate: null, enddate: null }));
  });

  it('says so when nothing is found, quoting what was typed', async () => {
    await renderSearch(() => []);
    fireEvent.change(screen.getByPlaceholderText('Search across your work with AI'), { target: { value: '(draft' } });
    expect(await screen.findByTestId('search-empty')).toBeTruthy();
    expect(screen.getByText('No results found for "(draft". Try different keywords or adjust your filters.')).toBeTruthy();
  });

  it('opens a task over the current screen and closes', async () => {
    await renderSearch();
    fireEvent.change(screen.getByPlaceholderText('Search across your work with AI'), { target: { value: 'roadmap' } });
    const row = await screen.findByRole('button', { name: /Roadmap for Q3 mapping/ });
    await act(async () => fireEvent.click(row));
    expect(routerLocation.path).toBe('/s1/docs?t=t1');
    expect(useDashboardStore.getState().modal).toBeNull();
  });
});
