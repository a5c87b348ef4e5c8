import { expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn } from '../../e2e/support';
import { profileWhile } from '../support/profile.mjs';

// A space chat of 10,000 messages in the built client: time until the latest page shows, the
// longest main-thread task and the longest frame gap while scrolling to the very first message,
// and the page's memory before and after. See README.md.

const MESSAGES = Number(process.env.BENCH_MESSAGES ?? 10_000);
const FILL_CONCURRENCY = 8;
const suite = sharedServiceAndBrowser();

declare global {
  interface Window {
    __history?: { longTasks: number[]; frameGaps: number[]; measuring: boolean };
  }
}

const label = (i: number) => `Message ${String(i).padStart(5, '0')}`;
const body = (text: string) =>
  JSON.stringify([{ id: 'b', type: 'paragraph', props: {}, content: [{ type: 'text', text, styles: {} }], children: [] }]);

/** Sends the messages straight to the service with the page's session, oldest first. */
async function fill(page: Page, project: string) {
  const cookie = (await page.context().cookies()).map((c) => `${c.name}=${c.value}`).join('; ');
  let next = 0;
  const send = async () => {
    while (next < MESSAGES) {
      const i = next++;
      const response = await fetch(`${suite.server.url}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Cookie: cookie },
        body: JSON.stringify({
          query: 'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", project: $p) { id } }',
          variables: { b: body(`${label(i)}: a line of chat about the launch plan`), p: project },
        }),
      });
      const answer = (await response.json()) as { errors?: unknown };
      if (answer.errors) throw new Error(JSON.stringify(answer.errors));
    }
  };
  // Parallel senders interleave close to the same millisecond; order in the chat does not matter here.
  await Promise.all(Array.from({ length: FILL_CONCURRENCY }, send));
}

async function heapMiB(page: Page) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  await cdp.send('HeapProfiler.collectGarbage');
  const { metrics } = await cdp.send('Performance.getMetrics');
  await cdp.detach();
  const metric = (name: string) => metrics.find((m) => m.name === name)?.value ?? 0;
  return { heap: metric('JSHeapUsedSize') / 2 ** 20, nodes: metric('Nodes') };
}

const max = (values: number[]) => values.reduce((a, b) => Math.max(a, b), 0);

it(`shows and scrolls a chat of ${MESSAGES} messages`, async () => {
  const email = await registeredAccount(suite.server, { firstname: 'Ann' });
  const setup = await suite.chrome.newPage();
  await signIn(setup, suite.server, email);
  const { setProject } = await gql<{ setProject: { id: string } }>(setup, 'mutation { setProject(name: "Bench") { id } }');
  const filledAt = Date.now();
  await fill(setup, setProject.id);
  console.log(`filled ${MESSAGES} messages in ${((Date.now() - filledAt) / 1000).toFixed(1)} s`);

  const page = await suite.chrome.newPage({ viewport: { width: 1600, height: 900 } });
  await page.addInitScript(() => {
    const state = { longTasks: [] as number[], frameGaps: [] as number[], measuring: false };
    new PerformanceObserver((list) => {
      if (state.measuring) for (const entry of list.getEntries()) state.longTasks.push(entry.duration);
    }).observe({ type: 'longtask', buffered: false });
    let last = performance.now();
    const frame = (now: number) => {
      if (state.measuring) state.frameGaps.push(now - last);
      last = now;
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    window.__history = state;
  });
  await signIn(page, suite.server, email);

  // The latest page: from loading the chat's address until its newest message is on screen.
  const newest = page.getByTestId('messages').getByText(label(MESSAGES - 1), { exact: false });
  await page.goto(`${suite.server.url}/chats/${setProject.id}`);
  await newest.waitFor({ timeout: 60_000 });
  const latestPageMs = await page.evaluate(() => performance.now());
  const before = await heapMiB(page);

  // Scroll to the top until the first message shows, letting each older page arrive.
  await page.evaluate(() => (window.__history!.measuring = true));
  const stopProfile = await profileWhile(page);
  const first = page.getByTestId('messages').getByText(label(0), { exact: false });
  const scrollStarted = Date.now();
  while (!(await first.isVisible())) {
    await page.evaluate(() => {
      const scroller = document.querySelector('[data-testid="messages"]') as HTMLElement;
      scroller.scrollTop = 0;
    });
    await page.waitForTimeout(50);
    if (Date.now() - scrollStarted > 1_500_000) throw new Error('the first message never came');
  }
  await page.evaluate(() => (window.__history!.measuring = false));
  await stopProfile();
  const scrollSeconds = (Date.now() - scrollStarted) / 1000;
  const { longTasks, frameGaps } = await page.evaluate(() => window.__history!);
  const after = await heapMiB(page);
  const held = await page.getByTestId('messages').locator('[data-testid="message"]').count();

  console.log(`latest page shown ${latestPageMs.toFixed(0)} ms after navigation`);
  console.log(
    `scrolling to the first of ${MESSAGES}: ${scrollSeconds.toFixed(1)} s; longest task ${max(longTasks).toFixed(0)} ms ` +
      `(${longTasks.length} over 50 ms); longest frame gap ${max(frameGaps).toFixed(0)} ms; ${held} rows in the DOM`,
  );
  console.log(
    `page memory: JS heap ${before.heap.toFixed(1)} MiB, ${before.nodes} DOM nodes at the latest page; ` +
      `${after.heap.toFixed(1)} MiB, ${after.nodes} nodes with all ${MESSAGES} held`,
  );
  expect(held).toBeGreaterThan(0);
});
