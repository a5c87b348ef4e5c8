import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { VirtuosoMockContext } from 'react-virtuoso';
import { scriptedClient } from '@/test-support/apollo';
import { renderWithProviders } from '@/test-support/render';
import { taskRecord } from '@/utils/cache-utils/test-fixtures';
import { TasksScreen } from './TasksScreen';

// jsdom has no layout observers; the list view's rows are measured against their scrolling parent.
globalThis.ResizeObserver ??= class {
  observe() {}
  unobserve() {}
  disconnect() {}
} as unknown as typeof ResizeObserver;

const state = (id: string, value: string, position: number) => ({ __typename: 'StateType', id, value, position, icon: 1 });

async function setup(states = [state('sTodo', 'Todo', 1), state('sDoing', 'Doing', 2)]) {
  const tasks = [
    taskRecord('t1', { name: 'Write launch notes', stateProject: state('sTodo', 'Todo', 1), positionSection: 1 }),
    taskRecord('t2', { name: 'Fix login', stateProject: state('sTodo', 'Todo', 1), positionSection: 2 }),
    taskRecord('t3', { name: 'Review launch plan', stateProject: state('sDoing', 'Doing', 2), priority: 3 }),
  ];
  const { client, sent } = scriptedClient((variables, operation) => {
    switch (operation.operationName) {
      case 'GetStatesProject':
        return { data: { getStatesProject: states } };
      case 'GetTasksNew':
        return {
          data: {
            getTasksNew: tasks.filter(
              (task) => !variables.stateProject || (task.stateProject as { id: string }).id === variables.stateProject,
            ),
          },
        };
      case 'UpdateState': {
        const { state: id, ...changes } = variables;
        return { data: { updateState: { ...states.find((entry) => entry.id === id), ...changes, id } } };
      }
      case 'GetUsers':
        return { data: { getUsers: [] } };
      case 'GetProjects':
        return { data: { getProjects: [] } };
      case 'GetTags':
        return { data: { getTags: [] } };
      default:
        return { data: { getUser: null } };
    }
  });
  // Virtuoso measures nothing in a page without layout; these sizes stand in for it.
  await renderWithProviders(
    <VirtuosoMockContext.Provider value={{ viewportHeight: 600, itemHeight: 60 }}>
      <TasksScreen spaceId="p1" listId={null} />
    </VirtuosoMockContext.Provider>,
    { client, theme: true },
  );
  return { sent };
}

const column = (id: string) => screen.getAllByTestId('task-column').find((element) => element.dataset.columnId === id)!;
const namesIn = (element: HTMLElement) =>
  within(element)
    .queryAllByText(/./, { selector: '.bl-task__name' })
    .map((node) => node.textContent);

afterEach(() => {
  cleanup();
  localStorage.clear();
});

describe('TasksScreen', () => {
  it('shows each state column with its own tasks, narrowed by the search, and the same tasks as a list', async () => {
    await setup();
    await waitFor(() => expect(namesIn(column('sTodo'))).toEqual(['Write launch notes', 'Fix login']));
    expect(namesIn(column('sDoing'))).toEqual(['Review launch plan']);

    fireEvent.change(screen.getByTestId('task-search'), { target: { value: '  LAUNCH ' } });
    expect(namesIn(column('sTodo'))).toEqual(['Write launch notes']);
    expect(within(column('sTodo')).getByTestId('column-count').textContent).toBe('1');

    fireEvent.change(screen.getByTestId('task-search'), { target: { value: '' } });
    fireEvent.click(screen.getByTestId('display-button'));
    fireEvent.click(screen.getByRole('button', { name: 'List', pressed: false }));
    await waitFor(() => expect(screen.getAllByTestId('task-row')).toHaveLength(3));
    expect(JSON.parse(localStorage.getItem('filters_p1_tasks')!).grid).toBe(false);
  });

  it('renames in place: Escape sends nothing, Enter sends the new name', async () => {
    const { sent } = await setup();
    await waitFor(() => expect(column('sTodo')).toBeTruthy());
    const openRename = () => {
      fireEvent.click(within(column('sTodo')).getByTestId('column-menu'));
      fireEvent.click(screen.getByRole('menuitem', { name: 'Edit Name' }));
    };
    openRename();
    let title = document.getElementById('text-dashboard-sTodo')!;
    title.innerText = 'Backlog';
    fireEvent.keyDown(title, { key: 'Escape' });
    expect(sent.some((operation) => operation.name === 'UpdateState')).toBe(false);

    openRename();
    title = document.getElementById('text-dashboard-sTodo')!;
    title.innerText = 'Backlog\n';
    fireEvent.keyDown(title, { key: 'Enter' });
    await waitFor(() =>
      expect(sent.find((operation) => operation.name === 'UpdateState')?.variables).toEqual({ state: 'sTodo', value: 'Backlog' }),
    );
  });

  it('refuses to delete the last state of a space', async () => {
    const { sent } = await setup([state('sOnly', 'Only', 1)]);
    await waitFor(() => expect(column('sOnly')).toBeTruthy());
    fireEvent.click(within(column('sOnly')).getByTestId('column-menu'));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Delete' }));
    await act(async () => {
      fireEvent.click(await screen.findByRole('button', { name: 'Delete' }));
    });
    expect(await screen.findByText(/at least one state/)).toBeTruthy();
    expect(sent.some((operation) => operation.name === 'DeleteState')).toBe(false);
  });
});
