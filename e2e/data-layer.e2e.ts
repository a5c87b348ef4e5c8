import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { registeredAccount as registerAccount, sharedServiceAndBrowser, signIn as signInAt } from './support';

// The client's data layer against the real service: the start-up prefetch, the silent
// refresh of an expired access token, and recovery after the service restarts.

const STAGE_ONE = ['GetUser', 'GetTeam', 'GetProjects', 'GetUsers', 'GetPrivats', 'GetTasksChat'];
const STAGE_TWO = ['GetAiConversations', 'GetNotifications', 'GetEvents', 'GetVideocalls'];

// The service keeps its port and data folder across restarts, as a deployment would.
const suite = sharedServiceAndBrowser({ restartable: true });

interface Answer {
  operation: string;
  errors: unknown[];
  at: number;
}

/** Every GraphQL answer the page receives over HTTP, by operation name. */
function recordAnswers(page: Page): Answer[] {
  const answers: Answer[] = [];
  page.on('response', async (response) => {
    const request = response.request();
    if (request.method() !== 'POST' || !/\/(graphql)?$/.test(new URL(request.url()).pathname)) return;
    let sent: unknown;
    try {
      sent = JSON.parse(request.postData() ?? 'null');
    } catch {
      return;
    }
    const operations = (Array.isArray(sent) ? sent : [sent]) as Array<{ operationName?: string }>;
    let body: unknown;
    try {
      body = await response.json();
    } catch {
      body = null;
    }
    const results = (Array.isArray(body) ? body : [body]) as Array<{ errors?: unknown[] } | null>;
    operations.forEach((op, i) => {
      answers.push({ operation: op?.operationName ?? '', errors: results[i]?.errors ?? [], at: Date.now() });
    });
  });
  return answers;
}

async function waitForAnswers(answers: Answer[], operations: string[], since = 0) {
  const deadline = Date.now() + 20_000;
  const missing = () => operations.filter((op) => !answers.some((a) => a.operation === op && a.at >= since));
  while (missing().length > 0) {
    if (Date.now() > deadline) throw new Error(`No answer to ${missing().join(', ')}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const registeredAccount = () => registerAccount(suite.server, { firstname: 'Dee', lastname: 'Layer', who: 'data' });
const signIn = (page: Page, email: string) => signInAt(page, suite.server, email);

const errorToasts = (page: Page) => page.locator('.ts-toast .ts-toast__dot[data-variant="error"]').count();

describe('the data layer against the service', () => {
  it('signs in and the start-up prefetch is answered without errors', async () => {
    const page = await suite.chrome.newPage();
    const answers = recordAnswers(page);
    await signIn(page, await registeredAccount());
    await waitForAnswers(answers, [...STAGE_ONE, ...STAGE_TWO]);
    const failed = answers.filter((a) => a.errors.length > 0);
    expect(failed).toEqual([]);
    expect(await errorToasts(page)).toBe(0);
    await page.close();
  });

  it('refreshes an access token the service has expired without the user noticing', async () => {
    const page = await suite.chrome.newPage();
    const answers = recordAnswers(page);
    await signIn(page, await registeredAccount());
    await waitForAnswers(answers, STAGE_ONE);
    // Expire every access token in storage: the next request meets an expired session.
    execFileSync('sqlite3', [join(suite.server.dataDir, 'brisklane.db'), 'UPDATE access_tokens SET expires_at = 0;']);
    const before = Date.now();
    await page.reload();
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    await waitForAnswers(answers, ['RefreshToken', ...STAGE_ONE], before);
    expect(new URL(page.url()).pathname).not.toBe('/signin');
    const failedAfter = answers.filter((a) => a.at >= before && a.errors.length > 0 && a.operation !== 'RefreshToken');
    // A request that met the expired token is retried after the refresh, so nothing fails for good.
    for (const failure of failedAfter) {
      expect(answers.some((a) => a.operation === failure.operation && a.at > failure.at && a.errors.length === 0)).toBe(true);
    }
    expect(await errorToasts(page)).toBe(0);
    await page.close();
  });

  it('after the service restarts the socket reconnects and the active queries are fetched again', async () => {
    const page = await suite.chrome.newPage();
    const answers = recordAnswers(page);
    const sockets: string[] = [];
    page.on('websocket', (socket) => sockets.push(socket.url()));
    await signIn(page, await registeredAccount());
    await waitForAnswers(answers, STAGE_ONE);
    await expect.poll(() => sockets.filter((url) => url.endsWith('/graphql')).length, { timeout: 20_000 }).toBe(1);

    const restarted = await suite.restartServer();
    // The socket comes back on its own, and the watched lists are asked for again.
    await expect
      .poll(() => sockets.filter((url) => url.endsWith('/graphql')).length, { timeout: 30_000, interval: 200 })
      .toBeGreaterThan(1);
    await expect
      .poll(() => answers.filter((a) => a.at >= restarted && a.errors.length === 0).length, { timeout: 20_000 })
      .toBeGreaterThan(0);
    expect(new URL(page.url()).pathname).not.toBe('/signin');
    await page.close();
  });
});
