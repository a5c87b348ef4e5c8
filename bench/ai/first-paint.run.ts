import { afterAll, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { registeredAccount, sharedServiceAndBrowser, signIn } from '../../e2e/support';
import { startFakeChatProvider } from '../../e2e/support/chat-provider';

// The assistant's first words on screen: the time from the provider sending the first piece of
// an answer until the page has painted it. See README.md.

const ROUNDS = Number(process.env.BENCH_ROUNDS ?? 20);
const provider = await startFakeChatProvider();
afterAll(() => provider.stop());
const suite = sharedServiceAndBrowser({
  env: { BRISKLANE_AI_BASE_URL: provider.baseUrl, BRISKLANE_AI_MODEL: 'bench-model', BRISKLANE_AI_API_KEY: 'sk-bench' },
});

/** Resolves with the wall-clock time of the first frame after the newest answer shows `marker`. */
function paintedAt(page: Page, marker: string): Promise<number> {
  return page.evaluate(
    (text) =>
      new Promise<number>((resolve) => {
        const shows = () =>
          [...document.querySelectorAll('[data-testid="ai-message"][data-type="ai"]')].at(-1)?.textContent?.includes(text);
        const afterPaint = () => requestAnimationFrame(() => setTimeout(() => resolve(Date.now())));
        if (shows()) return afterPaint();
        const observer = new MutationObserver(() => {
          if (!shows()) return;
          observer.disconnect();
          afterPaint();
        });
        observer.observe(document.body, { subtree: true, childList: true, characterData: true });
      }),
    marker,
  );
}

it(`paints the first words of ${ROUNDS} answers`, async () => {
  const email = await registeredAccount(suite.server, { firstname: 'Ada' });
  const page = await suite.chrome.newPage();
  await signIn(page, suite.server, email);
  await page.locator('[data-rail="askai"]').click();
  await page.waitForURL((url) => /^\/chats\/[0-9a-f]{24}$/.test(url.pathname), { timeout: 30_000 });
  const view = page.getByTestId('chat-view');
  await view.getByTestId('ai-initial-state').waitFor({ timeout: 30_000 });

  const delays: number[] = [];
  for (let round = 0; round < ROUNDS; round++) {
    const marker = `Answer${round}`;
    provider.script([marker, ' goes on', ' and ends.']);
    await view.getByTestId('chat-input').fill(`Question ${round}`);
    await view.getByTestId('chat-input').press('Enter');
    await view.getByTestId('ai-status').waitFor({ timeout: 30_000 });
    const painted = paintedAt(page, marker);
    // Let the observer settle in the page before the first piece leaves.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    const sentAt = Date.now();
    provider.release();
    delays.push((await painted) - sentAt);
    provider.release(2);
    await expect
      .poll(() => view.locator('[data-testid="ai-message"][data-type="ai"]').last().getAttribute('data-message-id'), {
        timeout: 30_000,
      })
      .not.toBe('preview');
  }
  delays.sort((a, b) => a - b);
  const percentile = (p: number) => delays[Math.min(delays.length - 1, Math.floor((p / 100) * delays.length))];
  console.log(`AI answer, provider's first piece to first painted words, ${ROUNDS} answers (Chromium, production build)`);
  console.log(`  p50 ${percentile(50)} ms  p90 ${percentile(90)} ms  max ${delays.at(-1)} ms  min ${delays[0]} ms`);
});
