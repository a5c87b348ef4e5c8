import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn } from '../../e2e/support';

// The space board of 5,000 tasks (five columns of 1,000) in the built client against the real
// service: time until every column shows its first cards, the longest main-thread task while
// one column is scrolled to its 1,000th card, and the frame rate of a card dragged over that
// column. See README.md.

const PER_COLUMN = Number(process.env.BENCH_TASKS_PER_COLUMN ?? 1_000);
const COLUMNS = ['Backlog', 'To do', 'Doing', 'Review', 'Ready'];
const FILL_CONCURRENCY = 8;
const suite = sharedServiceAndBrowser();

declare global {
  interface Window {
    __board?: { columnsShownAt?: number; longTasks: number[]; frameGaps: number[]; frames: number; measuring: boolean };
  }
}

const max = (values: number[]) => values.reduce((a, b) => Math.max(a, b), 0);

/** Creates the columns, then the tasks straight through the service with the page's session. */
async function fill(page: Page, space: string): Promise<string[]> {
  // The space's starting columns go once the filled ones exist (a space keeps at least one), so
  // that the five filled ones are the whole board.
  const { getStatesProject } = await gql<{ getStatesProject: { id: string }[] }>(
    page,
    'query ($project: ID) { getStatesProject(project: $project) { id } }',
    { project: space },
  );
  const states: string[] = [];
  for (const [index, value] of COLUMNS.entries()) {
    const { createState } = await gql<{ createState: { id: string } }>(
      page,
      'mutation ($project: ID, $value: String, $position: Int) { createState(project: $project, value: $value, position: $position) { id } }',
      { project: space, value, position: index + 1 },
    );
    states.push(createState.id);
  }
  for (const { id } of getStatesProject)
    await gql(page, 'mutation ($state: ID!) { deleteState(state: $state) { id } }', { state: id });
  const cookie = (await page.context().cookies()).map((c) => `${c.name}=${c.value}`).join('; ');
  const total = PER_COLUMN * COLUMNS.length;
  let next = 0;
  const send = async () => {
    while (next < total) {
      const i = next++;
      const response = await fetch(`${suite.server.url}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Cookie: cookie },
        body: JSON.stringify({
          query:
            'mutation ($n: String!, $p: ID, $s: ID, $pos: Float) { setTask(name: $n, project: $p, stateProject: $s, positionSection: $pos) { id } }',
          variables: { n: `Task ${i}`, p: space, s: states[i % COLUMNS.length], pos: Math.floor(i / COLUMNS.length) + 1 },
        }),
      });
      const answer = (await response.json()) as { errors?: unknown };
      if (answer.errors) throw new Error(JSON.stringify(answer.errors));
    }
  };
  await Promise.all(Array.from({ length: FILL_CONCURRENCY }, send));
  return states;
}

const column = (id: string) => `[data-testid="task-column"][data-column-id="${id}"]`;

it(`shows, scrolls and drags on a board of ${PER_COLUMN * COLUMNS.length} tasks`, async () => {
  const email = await registeredAccount(suite.server, { firstname: 'Bea' });
  const setup = await suite.chrome.newPage();
  await signIn(setup, suite.server, email);
  const { setProject } = await gql<{ setProject: { id: string } }>(setup, 'mutation { setProject(name: "Board bench") { id } }');
  const filledAt = Date.now();
  const states = await fill(setup, setProject.id);
  console.log(`filled ${PER_COLUMN * COLUMNS.length} tasks in ${((Date.now() - filledAt) / 1000).toFixed(1)} s`);

  const page = await suite.chrome.newPage({ viewport: { width: 1600, height: 900 } });
  await page.addInitScript(
    ({ space, filled }) => {
      // Completed tasks stay visible so that every column holds its full share.
      localStorage.setItem(`filters_${space}_tasks`, JSON.stringify({ completed: 'all' }));
      const state = { longTasks: [] as number[], frameGaps: [] as number[], frames: 0, measuring: false } as NonNullable<
        Window['__board']
      >;
      window.__board = state;
      new PerformanceObserver((list) => {
        if (state.measuring) for (const entry of list.getEntries()) state.longTasks.push(entry.duration);
      }).observe({ type: 'longtask', buffered: false });
      let last = performance.now();
      const frame = (now: number) => {
        if (state.measuring) {
          state.frameGaps.push(now - last);
          state.frames += 1;
        }
        last = now;
        requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      const shown = new MutationObserver(() => {
        // The space's own starting columns stay empty; the filled ones are what is waited for.
        const columns = filled.map((id) => document.querySelector(`[data-testid="task-column"][data-column-id="${id}"]`));
        if (!columns.every((c) => c?.querySelector('[data-testid="task-card"]'))) return;
        shown.disconnect();
        requestAnimationFrame(() => (state.columnsShownAt = performance.now()));
      });
      document.addEventListener('DOMContentLoaded', () => shown.observe(document.body, { childList: true, subtree: true }));
    },
    { space: setProject.id, filled: states },
  );
  await signIn(page, suite.server, email);

  await page.goto(`${suite.server.url}/${setProject.id}/tasks`);
  await page
    .waitForFunction(() => window.__board?.columnsShownAt !== undefined, null, { timeout: 60_000 })
    .catch(async (error: unknown) => {
      const seen = await page.evaluate(() =>
        [...document.querySelectorAll('[data-testid="task-column"]')].map(
          (c) => `${c.getAttribute('data-column-id')}: ${c.querySelectorAll('[data-testid="task-card"]').length} cards`,
        ),
      );
      throw new Error(
        `the filled columns never all showed cards; columns on the page: ${seen.join(', ') || 'none'} (url ${page.url()})`,
        { cause: error },
      );
    });
  const columnsShownMs = await page.evaluate(() => window.__board!.columnsShownAt!);

  // Scroll the first column to its end, letting each page of ten arrive.
  const first = states[0];
  const loaded = () =>
    page
      .locator(`${column(first)} [data-testid="column-count"]`)
      .textContent()
      .then(Number);
  await page.evaluate(() => (window.__board!.measuring = true));
  const scrollStarted = Date.now();
  while ((await loaded()) < PER_COLUMN) {
    await page.evaluate((selector) => {
      const body = document.querySelector(`${selector} [data-testid="column-body"]`) as HTMLElement;
      body.scrollTop = body.scrollHeight;
    }, column(first));
    await page.waitForTimeout(30);
    if (Date.now() - scrollStarted > 900_000) throw new Error('the column never filled');
  }
  await page.evaluate(() => (window.__board!.measuring = false));
  const scrollSeconds = (Date.now() - scrollStarted) / 1000;
  const scroll = await page.evaluate(() => ({ ...window.__board! }));
  const drawn = await page.locator(`${column(first)} [data-testid="task-card"]`).count();

  // Drag the top card of the full column down over its cards and back, as a hand would.
  await page.evaluate((selector) => {
    (document.querySelector(`${selector} [data-testid="column-body"]`) as HTMLElement).scrollTop = 0;
  }, column(first));
  await page.waitForTimeout(300);
  const card = page.locator(`${column(first)} [data-testid="task-card"]`).first();
  const box = (await card.boundingBox())!;
  const body = (await page.locator(`${column(first)} [data-testid="column-body"]`).boundingBox())!;
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2 + 12, { steps: 4 });
  await page.evaluate(() => {
    const state = window.__board!;
    Object.assign(state, { longTasks: [], frameGaps: [], frames: 0, measuring: true });
  });
  const dragStarted = Date.now();
  const x = box.x + box.width / 2;
  for (let sweep = 0; sweep < 4; sweep += 1) {
    const to = sweep % 2 === 0 ? body.y + body.height - 10 : body.y + 20;
    await page.mouse.move(x, to, { steps: 60 });
  }
  await page.evaluate(() => (window.__board!.measuring = false));
  const dragSeconds = (Date.now() - dragStarted) / 1000;
  const drag = await page.evaluate(() => ({ ...window.__board! }));
  await page.keyboard.press('Escape');
  await page.mouse.up();

  console.log(`first columns shown ${columnsShownMs.toFixed(0)} ms after navigation`);
  console.log(
    `scrolling a column to its ${PER_COLUMN}th card: ${scrollSeconds.toFixed(1)} s; longest task ${max(scroll.longTasks).toFixed(0)} ms ` +
      `(${scroll.longTasks.length} over 50 ms); longest frame gap ${max(scroll.frameGaps).toFixed(0)} ms; ${drawn} cards in the DOM`,
  );
  console.log(
    `dragging a card over ${PER_COLUMN} cards: ${(drag.frames / dragSeconds).toFixed(0)} frames per second; longest task ` +
      `${max(drag.longTasks).toFixed(0)} ms; longest frame gap ${max(drag.frameGaps).toFixed(0)} ms`,
  );
  expect(drawn).toBeGreaterThan(0);
});
