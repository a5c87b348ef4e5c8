import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { VirtuosoGridMockContext, VirtuosoMockContext } from 'react-virtuoso';
import { scriptedClient, type Answer } from '@/test-support/apollo';
import { renderWithProviders } from '@/test-support/render';
import { FilesScreen } from './FilesScreen';

// The lists watch their sizes; jsdom has no size to watch.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

const SPACE = 'p1';

const fileRecord = (id: string, name: string, fields: Record<string, unknown> = {}) => ({
  __typename: 'File',
  id,
  name,
  type: 'application/pdf',
  shared: false,
  size: 10,
  url: `/files/t/${SPACE}/files/${id}`,
  base64: null,
  duration: null,
  location: `t/${SPACE}/files/${id}`,
  category: 'document',
  folder: null,
  author: { __typename: 'User', id: 'u1' },
  project: { __typename: 'Project', id: SPACE },
  privat: null,
  task: null,
  createdAt: '2026-01-01T00:00:00.000Z',
  ...fields,
});

const space = (id: string, name: string) => ({
  __typename: 'Project',
  id,
  name,
  isPersonal: false,
  logo: null,
  color: null,
  position: 1,
  updated: null,
  unread: 0,
  lastMessage: null,
  createdAt: null,
  users: [{ __typename: 'User', id: 'u1', isAuth: true }],
});

async function setup(filesAnswers: Answer[]) {
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: 'u1', teamId: 't' }))}; path=/`;
  const files = [...filesAnswers];
  const { client, sent } = scriptedClient((variables, operation) => {
    switch (operation.operationName) {
      case 'GetFiles':
        return files.length > 1 ? files.shift()! : files[0];
      case 'GetFolders':
        return { data: { getFolders: [] } };
      case 'GetProjects':
        return { data: { getProjects: [space(SPACE, 'Here'), space('p2', 'Elsewhere')] } };
      case 'GetUsers':
        return { data: { getUsers: [] } };
      case 'EdiFile':
        return {
          data: {
            ediFile: fileRecord(String(variables.file), 'moved', {
              project: { __typename: 'Project', id: variables.project },
              folder: null,
            }),
          },
        };
      default:
        return { data: null };
    }
  });
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  // jsdom lays nothing out: the lists are told the size of the view and of each card or row.
  await renderWithProviders(
    <VirtuosoGridMockContext.Provider value={{ viewportHeight: 900, viewportWidth: 1000, itemHeight: 200, itemWidth: 240 }}>
      <VirtuosoMockContext.Provider value={{ viewportHeight: 900, itemHeight: 44 }}>
        <FilesScreen />
      </VirtuosoMockContext.Provider>
    </VirtuosoGridMockContext.Provider>,
    {
      client,
      theme: true,
      at: `/${SPACE}/files`,
      routes: ['/:project/:category/:id?'],
    },
  );
  return { sent };
}

afterEach(cleanup);

describe('files screen', () => {
  it('draws only the cards near the view of a long folder', { timeout: 30_000 }, async () => {
    const many = Array.from({ length: 1000 }, (_, i) => fileRecord(`f${i}`, `file-${i}.pdf`));
    await setup([{ data: { getFiles: many } }]);
    await screen.findByText('file-0.pdf');
    const drawn = screen.getAllByTestId('file-item').length;
    expect(drawn).toBeGreaterThan(4);
    expect(drawn).toBeLessThan(100);
  });

  it('shows the error panel when the list fails, and the files once "Try again" succeeds', async () => {
    await setup([new Error('offline'), { data: { getFiles: [fileRecord('f1', 'plan.pdf')] } }]);
    await screen.findByTestId('files-error');
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await screen.findByText('plan.pdf');
    expect(screen.queryByTestId('files-error')).toBeNull();
  });

  it('moves every selected file to another space, then clears the selection', async () => {
    const { sent } = await setup([
      { data: { getFiles: [fileRecord('f1', 'a.pdf'), fileRecord('f2', 'b.pdf'), fileRecord('f3', 'c.pdf')] } },
    ]);
    await screen.findByText('c.pdf');
    fireEvent.click(screen.getByRole('checkbox', { name: 'a.pdf' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'c.pdf' }));
    expect(screen.getByTestId('bulk-actions').textContent).toContain('2 selected');
    fireEvent.click(screen.getByRole('button', { name: 'Move to Space' }));
    await act(async () => fireEvent.click(await screen.findByRole('menuitem', { name: 'Elsewhere' })));
    await waitFor(() => expect(sent.filter((operation) => operation.name === 'EdiFile')).toHaveLength(2));
    expect(sent.filter((operation) => operation.name === 'EdiFile').map((operation) => operation.variables)).toEqual([
      { file: 'f1', project: 'p2', folder: null },
      { file: 'f3', project: 'p2', folder: null },
    ]);
    expect(screen.queryByTestId('bulk-actions')).toBeNull();
    // The moved files leave this space's list at once.
    await waitFor(() => expect(screen.queryByText('a.pdf')).toBeNull());
    expect(screen.getByText('b.pdf')).toBeTruthy();
  });
});
