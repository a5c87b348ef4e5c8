import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn as signInAt } from './support';

// The task screen against the real service: boards and lists filled through the
// service's own task and column operations, driven as a user would.

const suite = sharedServiceAndBrowser();

let counter = 0;

const register = (firstname: string) => registeredAccount(suite.server, { firstname });
const signIn = (page: Page, email: string) => signInAt(page, suite.server, email);

interface Board {
  spaceId: string;
  states: Record<string, string>;
  userId: string;
}

/** A space with the given columns, and tasks created in order through the service. */
async function boardWith(
  page: Page,
  columns: string[],
  tasks: { name: string; state: string; priority?: number; deadline?: string | null; mine?: boolean }[],
): Promise<Board> {
  const me = await gql<{ getUser: { id: string } }>(page, 'query { getUser { id } }');
  const { setProject } = await gql<{ setProject: { id: string } }>(
    page,
    'mutation ($name: String!) { setProject(name: $name) { id } }',
    {
      name: `Board ${++counter}`,
    },
  );
  const states: Record<string, string> = {};
  for (const [index, value] of columns.entries()) {
    const { createState } = await gql<{ createState: { id: string } }>(
      page,
      'mutation ($project: ID, $value: String, $position: Int) { createState(project: $project, value: $value, position: $position) { id } }',
      { project: setProject.id, value, position: index + 1 },
    );
    states[value] = createState.id;
  }
  for (const [index, task] of tasks.entries()) {
    await gql(
      page,
      'mutation ($name: String!, $project: ID, $stateProject: ID, $priority: Int, $deadline: DateTime, $users: [ID!], $positionSection: Float) { setTask(name: $name, project: $project, stateProject: $stateProject, priority: $priority, deadline: $deadline, users: $users, positionSection: $positionSection) { id } }',
      {
        name: task.name,
        project: setProject.id,
        stateProject: states[task.state],
        priority: task.priority ?? 1,
        deadline: task.deadline ?? null,
        users: task.mine ? [me.getUser.id] : [],
        positionSection: index + 1,
      },
    );
  }
  return { spaceId: setProject.id, states, userId: me.getUser.id };
}

const column = (page: Page, id: string) => page.locator(`[data-testid="task-column"][data-column-id="${id}"]`);
const cardNames = (page: Page, id: string) => column(page, id).locator('.bl-task__name').allTextContents();

async function openBoard(page: Page, spaceId: string) {
  await page.goto(`${suite.server.url}/${spaceId}/tasks`);
  await page.getByTestId('tasks-screen').waitFor({ timeout: 20_000 });
}

async function chooseDisplay(page: Page, ...entries: string[]) {
  for (const entry of entries) {
    if (!(await page.getByTestId('display-menu').isVisible())) await page.getByTestId('display-button').click();
    // Filter choices are menu items; view, group and order choices are plain buttons.
    const menu = page.getByTestId('display-menu');
    await menu
      .getByRole('button', { name: entry, exact: true })
      .or(menu.getByRole('menuitem', { name: entry, exact: true }))
      .first()
      .click();
  }
}

const inDays = (days: number) => {
  const date = new Date();
  date.setDate(date.getDate() + days);
  date.setHours(12, 0, 0, 0);
  return date.toISOString();
};

describe('task board', () => {
  it('groups by section, due date and assignee, and a filter and a search narrow the board', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Ann'));
    const board = await boardWith(
      page,
      ['Todo', 'Doing'],
      [
        { name: 'Write launch notes', state: 'Todo', deadline: inDays(0), mine: true },
        { name: 'Fix login', state: 'Todo', priority: 3, deadline: inDays(3) },
        { name: 'Review launch plan', state: 'Doing', priority: 3 },
      ],
    );
    await openBoard(page, board.spaceId);
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Write launch notes', 'Fix login']);
    // Each column asks for its own first page, so the second may still be on its way.
    await expect.poll(() => cardNames(page, board.states.Doing)).toEqual(['Review launch plan']);

    await chooseDisplay(page, 'Priority', 'Urgent');
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Fix login']);
    await page.getByTestId('filter-chip').getByRole('button', { name: 'Remove' }).click();
    await page.getByTestId('task-search').fill('  LAUNCH ');
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Write launch notes']);
    expect(await cardNames(page, board.states.Doing)).toEqual(['Review launch plan']);
    await page.getByTestId('task-search').fill('');

    await chooseDisplay(page, 'Due Date');
    await expect.poll(() => cardNames(page, '1')).toEqual(['Write launch notes']);
    await expect.poll(() => cardNames(page, '2')).toEqual(['Fix login']);
    await expect.poll(() => cardNames(page, '5')).toEqual(['Review launch plan']);

    await chooseDisplay(page, 'Assignee');
    await expect.poll(() => cardNames(page, board.userId)).toEqual(['Write launch notes']);
    await expect.poll(() => cardNames(page, 'no-assignees')).toEqual(['Fix login', 'Review launch plan']);

    await chooseDisplay(page, 'Section', 'List');
    await expect
      .poll(() => page.getByTestId('task-row').locator('.bl-task__name').allTextContents())
      .toEqual(['Write launch notes', 'Fix login', 'Review launch plan']);
  });

  it('loads the next page of a long column when it is scrolled to its end', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Bo'));
    const tasks = Array.from({ length: 25 }, (_, index) => ({
      name: `Task ${String(index + 1).padStart(2, '0')}`,
      state: 'Todo',
    }));
    const board = await boardWith(page, ['Todo'], tasks);
    await openBoard(page, board.spaceId);
    const body = column(page, board.states.Todo).getByTestId('column-body');
    await expect.poll(() => cardNames(page, board.states.Todo).then((names) => names.length)).toBe(10);
    for (const expected of [20, 25]) {
      await body.evaluate((element) => element.scrollTo(0, element.scrollHeight));
      await expect.poll(() => cardNames(page, board.states.Todo).then((names) => names.length)).toBe(expected);
    }
    expect((await cardNames(page, board.states.Todo)).at(-1)).toBe('Task 25');
  });

  it('creates, renames and deletes a column', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Cy'));
    const board = await boardWith(page, ['Todo'], []);
    await openBoard(page, board.spaceId);
    await column(page, board.states.Todo).waitFor();
    const columnsBefore = await page.getByTestId('task-column').count();

    await page.getByTestId('new-section').click();
    await page.getByPlaceholder('New Section').fill('Review');
    await page.getByRole('dialog').getByRole('button', { name: 'Create', exact: true }).click();
    const created = page.getByTestId('task-column').filter({ hasText: 'Review' });
    await created.waitFor();
    const id = (await created.getAttribute('data-column-id'))!;

    await column(page, id).getByTestId('column-menu').click();
    await page.getByRole('menuitem', { name: 'Edit Name' }).click();
    await page.keyboard.press('ControlOrMeta+a');
    await page.keyboard.type('Checked');
    await page.keyboard.press('Enter');
    await expect.poll(() => column(page, id).getByTestId('column-title').textContent()).toBe('Checked');

    await page.reload();
    await expect.poll(() => column(page, id).getByTestId('column-title').textContent()).toBe('Checked');
    await column(page, id).getByTestId('column-menu').click();
    await page.getByRole('menuitem', { name: 'Delete' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Delete', exact: true }).click();
    await column(page, id).waitFor({ state: 'detached' });
    expect(await page.getByTestId('task-column').count()).toBe(columnsBefore);
  });
});
