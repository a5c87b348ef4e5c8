import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn as signInAt } from './support';

// The settings area, the home screen and the offline shell as a user meets them, against the
// real service on loopback. One service and one browser for the whole file.

const suite = sharedServiceAndBrowser();

const signIn = (page: Page, email: string) => signInAt(page, suite.server, email);
const isLoopback = (address: string) => {
  const { protocol, hostname } = new URL(address);
  return !['http:', 'https:', 'ws:', 'wss:'].includes(protocol) || ['127.0.0.1', 'localhost', '[::1]'].includes(hostname);
};

describe('settings', () => {
  it('keeps the chosen language and dark mode across a reload, and sends nothing to outside services', async () => {
    const page = await suite.chrome.newPage();
    const requests: string[] = [];
    page.on('request', (request) => requests.push(request.url()));
    await signIn(page, await registeredAccount(suite.server, { firstname: 'Lea' }));

    await page.goto(`${suite.server.url}/overview/profile`);
    await page.getByTestId('account-preferences').waitFor();
    await page.getByTestId('language-select').selectOption('de');
    await page.getByRole('heading', { name: 'Einstellungen' }).waitFor();
    await page.getByTestId('darkmode-switch').click();
    await expect.poll(() => page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');

    await page.reload();
    await page.getByRole('heading', { name: 'Einstellungen' }).waitFor({ timeout: 20_000 });
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
    expect(await page.getByTestId('darkmode-switch').isChecked()).toBe(true);

    // Every tab draws; the reports tab explains the missing AI provider with an example.
    for (const tab of ['notifications', 'analytics', 'reports', 'members', 'integrations', 'team-settings']) {
      await page.getByTestId(`settings-tab-${tab}`).click();
      await page.getByTestId(tab === 'notifications' ? 'notification-preferences' : tab).waitFor();
    }
    await page.getByTestId('settings-tab-reports').click();
    await page.getByTestId('example-report').waitFor();
    await page.getByTestId('reports-not-configured').waitFor();

    expect(requests.filter((address) => !isLoopback(address))).toEqual([]);
  });

  it('issues a personal API token that a script can use once, shown a single time', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await registeredAccount(suite.server, { firstname: 'Tom' }));
    await page.goto(`${suite.server.url}/overview/profile`);
    await page.getByTestId('issue-token').click();
    const token = await page.getByTestId('issued-token').locator('input').inputValue();
    expect(token).toMatch(/^blk_/);

    const answer = await fetch(suite.server.url, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify({ query: '{ getUser { firstname } }' }),
    }).then((response) => response.json() as Promise<{ data?: { getUser?: { firstname?: string } } }>);
    expect(answer.data?.getUser?.firstname).toBe('Tom');

    await page.reload();
    await page.getByTestId('token-dates').waitFor({ timeout: 20_000 });
    expect(await page.getByTestId('issued-token').count()).toBe(0);
  });
});

describe('first visit of a new team', () => {
  it('welcomes once: the language picked there stays, the answers are stored, and a reload opens nothing', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await registeredAccount(suite.server, { firstname: 'Ines', firstRun: true }));
    const dialog = page.getByTestId('onboarding');
    await dialog.waitFor({ timeout: 20_000 });
    await page.getByTestId('checklist').waitFor();
    // Nothing chosen yet: the selector shows the language the page speaks.
    expect(await dialog.getByTestId('language-select').inputValue()).toBe('en');

    await dialog.getByTestId('language-select').selectOption('de');
    await dialog.getByText('Hallo Ines! Willkommen bei Brisklane').waitFor();
    await dialog.getByTestId('onboarding-start').click();
    for (const question of ['role', 'teamSize', 'workType', 'tools', 'features']) {
      const options = dialog.getByTestId(`onboarding-${question}`).locator('[aria-pressed]');
      if (!['tools', 'features'].includes(question)) await options.first().click();
      await dialog.getByTestId('onboarding-next').click();
    }
    await dialog.waitFor({ state: 'detached', timeout: 20_000 });
    // The checklist ticks the step the dialog just did.
    await expect.poll(() => page.getByTestId('checklist-setupWorkspace').isDisabled()).toBe(true);
    const { getTeam } = await gql<{ getTeam: { onboarding: Record<string, unknown> } }>(
      page,
      '{ getTeam { onboarding { role teamSize setupWorkspace initialModal } } }',
    );
    expect(getTeam.onboarding).toMatchObject({ role: 'founder', teamSize: 'just_me', setupWorkspace: true, initialModal: true });

    await page.reload();
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    await page.getByTestId('checklist').getByText('Erste Schritte').waitFor();
    expect(await page.getByTestId('onboarding').count()).toBe(0);
  });
});

describe('home', () => {
  it('greets the user by name and adds a task from the quick add', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await registeredAccount(suite.server, { firstname: 'nina' }));
    const greeting = page.getByTestId('home-greeting');
    await expect.poll(() => greeting.innerText(), { timeout: 20_000 }).toMatch(/Good (morning|afternoon|evening), Nina/);
    await page.getByText('No tasks assigned to you').waitFor();
    await page.getByTestId('home-events').getByText('No upcoming events').waitFor();

    await page.getByTestId('home-work').getByTestId('quick-add').click();
    await page.getByTestId('quick-add-input').fill('Call the printer');
    await page.getByTestId('quick-add-input').press('Enter');
    await page.getByTestId('home-task').filter({ hasText: 'Call the printer' }).waitFor();
  });
});

describe('offline shell', () => {
  it('starts the client with the network cut after one online visit', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await registeredAccount(suite.server, { firstname: 'Oli' }));
    // The worker has installed (precached the build) once it is active and controls the page.
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
    });
    if (!(await page.evaluate(() => Boolean(navigator.serviceWorker.controller)))) await page.reload();
    await page.waitForFunction(() => Boolean(navigator.serviceWorker.controller), undefined, { timeout: 20_000 });

    await page.context().setOffline(true);
    await page.goto(`${suite.server.url}/overview/tasks`);
    expect(await page.title()).toContain('Brisklane');
    await page.waitForFunction(() => (document.getElementById('root')?.childElementCount ?? 0) > 0, undefined, {
      timeout: 20_000,
    });
    // A file address is never answered with the shell.
    const manifest = await page.evaluate(async () => {
      try {
        return (await fetch('/manifest.webmanifest')).headers.get('content-type');
      } catch {
        return 'offline';
      }
    });
    expect(manifest).not.toContain('text/html');
    await page.context().setOffline(false);
  });
});
