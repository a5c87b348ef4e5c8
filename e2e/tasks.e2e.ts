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

interface TaskState {
  name: string;
  deadline: string | null;
  cover: string | null;
  recurrentFrequency: string | null;
  stateProject: { id: string } | null;
  followers: { id: string }[];
  tags: { id: string; name: string }[];
  trackingTimes: { duration: number; startTime: string }[];
}

/** The space's tasks as the service keeps them. */
async function storedTasks(page: Page, spaceId: string) {
  const { getTasksNew } = await gql<{ getTasksNew: (TaskState & { id: string; parentTask: { id: string } | null })[] }>(
    page,
    'query ($project: ID) { getTasksNew(project: $project) { id name deadline cover recurrentFrequency parentTask { id } stateProject { id } followers { id } tags { id name } trackingTimes { duration startTime } } }',
    { project: spaceId },
  );
  return getTasksNew;
}

const taskView = (page: Page) => page.getByTestId('task-view');
const serviceDialog = (page: Page) => page.locator('.ts-service-dialog');

async function openTaskView(page: Page, name: string) {
  // Subtask cards name their parent too: the card is found by its own name alone.
  await page
    .getByTestId('task-card')
    .locator('.bl-task__name')
    .filter({ hasText: new RegExp(`^${name}$`) })
    .first()
    .click();
  await taskView(page).waitFor();
  await expect.poll(() => taskView(page).getByTestId('task-name').inputValue()).toBe(name);
}

describe('task view', () => {
  it('a recurring task completed from its view comes back in the first column with its next due date', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Flo'));
    const due = new Date(Date.now() + 2 * 86_400_000).toISOString();
    const board = await boardWith(page, ['Todo', 'Completed'], [{ name: 'Water plants', state: 'Todo', deadline: due }]);
    await openBoard(page, board.spaceId);
    await openTaskView(page, 'Water plants');

    await taskView(page).getByTestId('due-date-button').click();
    await page.getByTestId('due-date-menu').getByText('Set recurring').click();
    await page.getByTestId('recurrence-view').getByRole('radio').nth(1).check();
    await page.getByTestId('recurrence-save').click();
    await expect.poll(async () => (await storedTasks(page, board.spaceId))[0].recurrentFrequency).toBe('days');

    await taskView(page).getByTestId('task-state-complete').click();
    await expect.poll(async () => (await storedTasks(page, board.spaceId)).length).toBe(2);
    const [done, next] = [...(await storedTasks(page, board.spaceId))].sort((a, b) => a.deadline!.localeCompare(b.deadline!));
    expect(done.stateProject?.id).toBe(board.states.Completed);
    const { getStatesProject } = await gql<{ getStatesProject: { id: string; position: number }[] }>(
      page,
      'query ($project: ID) { getStatesProject(project: $project) { id position } }',
      { project: board.spaceId },
    );
    const leftmost = [...getStatesProject].sort((a, b) => a.position - b.position)[0];
    expect(next.stateProject?.id).toBe(leftmost.id);
    expect(new Date(next.deadline!).getTime() - new Date(done.deadline!).getTime()).toBe(86_400_000);
    expect(next.recurrentFrequency).toBe('days');

    await taskView(page).getByTestId('task-view-close').click();
    await expect.poll(() => cardNames(page, leftmost.id)).toEqual(['Water plants']);
    await page.close();
  });

  it('the stopwatch keeps running through a reload and its stop records an entry on the task', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Gus'));
    const board = await boardWith(page, ['Todo'], [{ name: 'Estimate costs', state: 'Todo' }]);
    await openBoard(page, board.spaceId);
    await openTaskView(page, 'Estimate costs');
    await taskView(page).getByTestId('track-time').click();
    await page.getByTestId('timer-start').click();
    await page.getByTestId('timer-widget').waitFor();

    await reloadBoard(page);
    const widget = page.getByTestId('timer-widget');
    await expect.poll(() => widget.getByTestId('timer-widget-time').textContent(), { timeout: 10_000 }).not.toBe('00:00');
    expect(await widget.getAttribute('data-running')).toBe('true');
    const before = Date.now();
    await widget.getByTestId('timer-widget-stop').click();
    await widget.waitFor({ state: 'detached' });

    await expect.poll(async () => (await storedTasks(page, board.spaceId))[0].trackingTimes.length).toBe(1);
    const [entry] = (await storedTasks(page, board.spaceId))[0].trackingTimes;
    expect(entry.duration).toBeGreaterThanOrEqual(1);
    expect(new Date(entry.startTime).getTime()).toBeLessThan(before);

    // The task view shows it; a manual entry adds to it and a removed one leaves the total.
    await openTaskView(page, 'Estimate costs');
    await taskView(page).getByTestId('track-time').click();
    await page.getByTestId('manual-open').click();
    await page.getByTestId('manual-duration').fill('1h 30m');
    await page.getByTestId('manual-add').click();
    await expect.poll(() => page.getByTestId('time-entry').count()).toBe(2);
    await expect.poll(async () => (await storedTasks(page, board.spaceId))[0].trackingTimes.length).toBe(2);
    await page.getByTestId('time-entry').first().getByTestId('time-entry-delete').click();
    await expect
      .poll(async () => (await storedTasks(page, board.spaceId))[0].trackingTimes.map((e) => e.duration))
      .toEqual([5400]);
    expect(await page.getByTestId('tracked-total').textContent()).toBe('1h 30m 0s');
    await page.close();
  });

  it('edits the description, subtasks and cover of a task', { timeout: 120_000 }, async () => {
    const page = await suite.chrome.newPage();
    // The subtask panel needs a wide window.
    await page.setViewportSize({ width: 1440, height: 900 });
    await signIn(page, await register('Hal'));
    const board = await boardWith(page, ['Todo', 'Completed'], [{ name: 'Launch', state: 'Todo' }]);
    const [launch] = await storedTasks(page, board.spaceId);
    await gql(page, 'mutation ($id: ID!, $cover: String) { ediTask(id: $id, cover: $cover) { id } }', {
      id: launch.id,
      cover: '/favicon.ico',
    });
    await openBoard(page, board.spaceId);
    await openTaskView(page, 'Launch');

    // The description is the task's collaborative document: it is there again after a reload.
    // The task's chat has an editor of its own beside it, often ready first.
    const editor = taskView(page).getByTestId('task-description').locator('[contenteditable="true"]');
    await editor.waitFor({ timeout: 20_000 });
    await editor.click();
    await page.keyboard.type('Book the venue');
    await expect.poll(() => editor.textContent()).toContain('Book the venue');

    // The field stays open for the next subtask.
    await taskView(page).getByTestId('subtask-add').click();
    for (const name of ['Write invitations', 'Order food']) {
      await taskView(page).getByTestId('subtask-input').fill(name);
      await taskView(page).getByTestId('subtask-input').press('Enter');
    }
    const rows = taskView(page).getByTestId('subtask-row');
    await expect.poll(() => rows.allTextContents()).toEqual(['⋮⋮Write invitations', '⋮⋮Order food']);
    await rows.filter({ hasText: 'Order food' }).getByTestId('subtask-tick').check();

    // Drag the second subtask above the first.
    const grip = rows.filter({ hasText: 'Order food' }).locator('.bl-taskview__grip');
    const target = await rows.first().boundingBox();
    const from = await grip.boundingBox();
    await page.mouse.move(from!.x + from!.width / 2, from!.y + from!.height / 2);
    await page.mouse.down();
    await page.mouse.move(from!.x + 2, from!.y - 6, { steps: 3 });
    await page.mouse.move(target!.x + 10, target!.y + 2, { steps: 8 });
    await page.mouse.up();
    await expect.poll(() => rows.allTextContents()).toEqual(['⋮⋮Order food', '⋮⋮Write invitations']);

    await taskView(page).getByTestId('task-cover').hover();
    await taskView(page).getByTestId('task-cover-remove').click();
    await taskView(page).getByTestId('task-cover').waitFor({ state: 'detached' });

    await expect.poll(async () => (await storedTasks(page, board.spaceId)).find((task) => task.id === launch.id)?.cover).toBe('');
    const subtasks = (await storedTasks(page, board.spaceId)).filter((task) => task.parentTask?.id === launch.id);
    expect(subtasks.find((task) => task.name === 'Order food')?.stateProject?.id).toBe(board.states.Completed);

    await page.reload();
    await taskView(page).waitFor({ state: 'detached' });
    await openBoard(page, board.spaceId);
    await openTaskView(page, 'Launch');
    await expect
      .poll(() => taskView(page).getByTestId('task-description').textContent(), { timeout: 20_000 })
      .toContain('Book the venue');
    await expect
      .poll(() => taskView(page).getByTestId('subtask-row').allTextContents())
      .toEqual(['⋮⋮Order food', '⋮⋮Write invitations']);
    await page.close();
  });

  it('duplicates, follows, tags and deletes a task', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await register('Ivy'));
    const board = await boardWith(page, ['Todo'], [{ name: 'Report', state: 'Todo' }]);
    await openBoard(page, board.spaceId);
    await card(page, 'Report').waitFor();
    const only = async () => (await storedTasks(page, board.spaceId)).find((task) => task.name === 'Report')!;

    const steps: { name: string; act(): Promise<void>; stored(tasks: TaskState[]): unknown; expected: unknown }[] = [
      {
        name: 'duplicate from the card menu',
        act: async () => {
          await card(page, 'Report').click({ button: 'right' });
          await page.getByTestId('task-duplicate').click();
          await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Report', 'Report']);
        },
        stored: (tasks) => tasks.map((task) => task.name),
        expected: ['Report', 'Report'],
      },
      {
        name: 'follow from the view',
        act: async () => {
          await card(page, 'Report').first().locator('.bl-task__name').click();
          await taskView(page).getByTestId('task-follow').check();
        },
        stored: (tasks) => tasks.filter((task) => task.followers.some((user) => user.id === board.userId)).length,
        expected: 1,
      },
      {
        name: 'a new tag added from the view',
        act: async () => {
          await taskView(page).getByTestId('task-tags').click();
          await page.getByTestId('task-tag-new').click();
          await serviceDialog(page).getByPlaceholder('Type a name').fill('Finance');
          await serviceDialog(page).getByRole('button', { name: 'Create', exact: true }).click();
          await expect.poll(() => taskView(page).getByTestId('task-tags').textContent()).toBe('Finance');
        },
        stored: (tasks) => tasks.flatMap((task) => task.tags.map((tag) => tag.name)),
        expected: ['Finance'],
      },
      {
        name: 'delete from the view menu',
        act: async () => {
          await taskView(page).getByTestId('task-view-menu').click();
          await page.getByTestId('task-delete').click();
          await serviceDialog(page).getByRole('button', { name: 'Delete', exact: true }).click();
          await taskView(page).waitFor({ state: 'detached' });
          await expect.poll(() => cardNames(page, board.states.Todo)).toEqual(['Report']);
        },
        stored: (tasks) => tasks.length,
        expected: 1,
      },
    ];
    for (const step of steps) {
      await step.act();
      await expect
        .poll(async () => step.stored(await storedTasks(page, board.spaceId)), { message: step.name })
        .toEqual(step.expected);
    }
    expect((await only()).tags).toEqual([]);
    await page.close();
  });
});
