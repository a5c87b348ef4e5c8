import { describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn as signInAt, colleagues as twoColleagues } from './support';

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
  members: string[] = [],
): Promise<Board> {
  const me = await gql<{ getUser: { id: string } }>(page, 'query { getUser { id } }');
  const { setProject } = await gql<{ setProject: { id: string } }>(
    page,
    'mutation ($name: String!, $users: [ID!]) { setProject(name: $name, users: $users) { id } }',
    { name: `Board ${++counter}`, users: members },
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

/** Reloads the board and waits until its columns have their cards again. */
async function reloadBoard(page: Page) {
  await page.reload();
  await page.getByTestId('tasks-screen').waitFor({ timeout: 20_000 });
  await page.getByTestId('task-card').first().waitFor({ timeout: 20_000 });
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

/** Two people of one team, each signed in on a page of their own, working in the first one's team. */
async function colleagues() {
  // Wide enough for every column of a new space, so that a drag never needs the board to scroll.
  const wide = { viewport: { width: 1600, height: 900 } };
  const { first: ann, second: ben, secondId: benId } = await twoColleagues(suite.server, suite.chrome, ['Ann', 'Ben'], wide);
  return { ann, ben, benId };
}

const card = (page: Page, name: string) => page.getByTestId('task-card').filter({ hasText: name });

/** Drags with the mouse as a person does: press, a short move to start, then over the target's upper or lower half. */
async function drag(page: Page, source: Locator, target: Locator, half: 'upper' | 'lower') {
  const from = (await source.boundingBox())!;
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(from.x + from.width / 2 + 12, from.y + from.height / 2 + 12, { steps: 4 });
  const to = (await target.boundingBox())!;
  const x = to.x + to.width / 2;
  const y = to.y + to.height * (half === 'upper' ? 0.3 : 0.7);
  await page.mouse.move(x, y, { steps: 20 });
  // The kit finds the target on the frames after a move; a person rests there before letting go.
  await page.waitForTimeout(200);
  await page.mouse.move(x, y + 1);
  await page.waitForTimeout(100);
  await page.mouse.up();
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
    const count = () => column(page, board.states.Todo).getByTestId('column-count').textContent();
    await expect.poll(count).toBe('10');
    for (const expected of ['20', '25']) {
      await body.evaluate((element) => element.scrollTo(0, element.scrollHeight));
      await expect.poll(count).toBe(expected);
    }
    // The column draws only the cards on screen, and the last one is there once scrolled to.
    await body.evaluate((element) => element.scrollTo(0, element.scrollHeight));
    await expect.poll(async () => (await cardNames(page, board.states.Todo)).at(-1)).toBe('Task 25');
    expect((await cardNames(page, board.states.Todo)).length).toBeLessThan(25);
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

  it('a task dragged to another column and place stays there after a reload and moves for a colleague at once', async () => {
    const { ann, ben, benId } = await colleagues();
    const board = await boardWith(
      ann,
      ['Todo', 'Doing'],
      [
        { name: 'Plan', state: 'Todo' },
        { name: 'Build', state: 'Todo' },
        { name: 'Test', state: 'Todo' },
        { name: 'Design', state: 'Doing' },
        { name: 'Ship', state: 'Doing' },
      ],
      [benId],
    );
    await openBoard(ann, board.spaceId);
    await openBoard(ben, board.spaceId);
    for (const page of [ann, ben]) await expect.poll(() => cardNames(page, board.states.Doing)).toEqual(['Design', 'Ship']);

    await drag(ann, card(ann, 'Build'), card(ann, 'Ship'), 'upper');
    await expect.poll(() => cardNames(ann, board.states.Doing)).toEqual(['Design', 'Build', 'Ship']);
    expect(await cardNames(ann, board.states.Todo)).toEqual(['Plan', 'Test']);
    await expect.poll(() => cardNames(ben, board.states.Doing)).toEqual(['Design', 'Build', 'Ship']);
    await expect.poll(() => cardNames(ben, board.states.Todo)).toEqual(['Plan', 'Test']);

    // Within its own column: Plan goes below Test.
    await drag(ann, card(ann, 'Plan'), card(ann, 'Test'), 'lower');
    await expect.poll(() => cardNames(ann, board.states.Todo)).toEqual(['Test', 'Plan']);

    await reloadBoard(ann);
    await expect.poll(() => cardNames(ann, board.states.Doing)).toEqual(['Design', 'Build', 'Ship']);
    await expect.poll(() => cardNames(ann, board.states.Todo)).toEqual(['Test', 'Plan']);
    await ann.close();
    await ben.close();
  });

  it('a task made by quick-add shows at once and keeps its place when the answer comes; a refused one goes with a toast', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Dee'));
    const board = await boardWith(
      page,
      ['Todo'],
      [
        { name: 'First', state: 'Todo' },
        { name: 'Second', state: 'Todo' },
      ],
    );
    await openBoard(page, board.spaceId);
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['First', 'Second']);

    // Hold the service's answer back, to see what shows before it.
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => (release = resolve));
    const isCreation = (request: { method(): string; postData(): string | null }) =>
      request.method() === 'POST' && (request.postData()?.includes('"SetTask"') ?? false);
    const service = (url: URL) => url.pathname === '/';
    await page.route(service, async (route) => {
      if (isCreation(route.request())) await held;
      await route.continue();
    });
    const todo = column(page, board.states.Todo);
    await todo.getByTestId('quick-add').click();
    await todo.getByTestId('quick-add-input').fill('Third');
    await todo.getByTestId('quick-add-input').press('Enter');
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['First', 'Second', 'Third']);
    const madeHere = await card(page, 'Third').getAttribute('data-task-id');
    expect(madeHere).toMatch(/^c[a-z0-9]{24}$/);
    // The field is empty again and keeps the focus for the next task.
    expect(await todo.getByTestId('quick-add-input').inputValue()).toBe('');
    expect(await todo.getByTestId('quick-add-input').evaluate((element) => element === document.activeElement)).toBe(true);

    const answered = page.waitForResponse((response) => isCreation(response.request()));
    release();
    await answered;
    await expect.poll(() => card(page, 'Third').locator('.bl-task__key').textContent()).toMatch(/^BOA-\d+ $/);
    expect(await cardNames(page, board.states.Todo)).toEqual(['First', 'Second', 'Third']);
    expect(await card(page, 'Third').getAttribute('data-task-id')).toBe(madeHere);
    await page.unroute(service);

    // A name the service refuses: the card shows, then leaves, and the service's reason is shown.
    await todo.getByTestId('quick-add-input').fill('x'.repeat(1001));
    await todo.getByTestId('quick-add-input').press('Enter');
    await page.locator('.ts-toast', { hasText: 'Task name is too long' }).waitFor();
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['First', 'Second', 'Third']);

    await reloadBoard(page);
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['First', 'Second', 'Third']);
    await page.close();
  });

  it('sets the priority and due date from a card, and renames it from its menu', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Eve'));
    const board = await boardWith(page, ['Todo'], [{ name: 'Draft', state: 'Todo' }]);
    await openBoard(page, board.spaceId);
    await card(page, 'Draft').waitFor();

    await card(page, 'Draft').getByTestId('priority-button').click();
    await page.getByTestId('priority-menu').getByRole('menuitem', { name: 'Urgent' }).click();
    await expect.poll(() => card(page, 'Draft').getByTestId('priority-button').getAttribute('title')).toBe('Urgent');
    await card(page, 'Draft').getByTestId('due-date-button').click();
    await page
      .getByTestId('due-date-menu')
      .getByRole('menuitem', { name: /^Today/ })
      .click();
    await expect.poll(() => card(page, 'Draft').getByTestId('due-date-button').textContent()).toContain('Today');

    await card(page, 'Draft').click({ button: 'right' });
    await page.getByTestId('task-rename').click();
    await page.getByTestId('task-rename-input').fill('Final draft');
    await page.getByTestId('task-rename-input').press('Enter');
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Final draft']);

    await reloadBoard(page);
    await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Final draft']);
    expect(await card(page, 'Final draft').getByTestId('priority-button').getAttribute('title')).toBe('Urgent');
    expect(await card(page, 'Final draft').getByTestId('due-date-button').textContent()).toContain('Today');
    await page.close();
  });
});
