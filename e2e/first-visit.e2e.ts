import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, signIn, sharedServiceAndBrowser } from './support';

// What a new user meets in the workspace, against the real service: a self-hosted page that
// loads everything from its own origin and finds every file it asks for, and dialogs that
// refuse bad input without breaking the page.

const suite = sharedServiceAndBrowser();

interface PageTraffic {
  requested: string[];
  /** Same-origin answers of 400 and above, and requests that never got an answer. */
  failed: string[];
  pageErrors: string[];
  consoleErrors: string[];
}

function watchTraffic(page: Page): PageTraffic {
  const traffic: PageTraffic = { requested: [], failed: [], pageErrors: [], consoleErrors: [] };
  page.on('request', (request) => traffic.requested.push(request.url()));
  page.on('response', (response) => {
    if (response.status() >= 400) traffic.failed.push(`${response.status()} ${response.url()}`);
  });
  page.on('requestfailed', (request) => traffic.failed.push(`${request.failure()?.errorText} ${request.url()}`));
  page.on('pageerror', (error) => traffic.pageErrors.push(error.message));
  page.on('console', (message) => {
    if (message.type() === 'error') traffic.consoleErrors.push(message.text());
  });
  return traffic;
}

async function newcomer(who: string): Promise<Page> {
  const email = await registeredAccount(suite.server, { firstname: who });
  const page = await suite.chrome.newPage({ viewport: { width: 1600, height: 900 } });
  await signIn(page, suite.server, email);
  return page;
}

describe('a newcomer in the workspace', () => {
  it('loads the dashboard and the task board from the service alone, fonts included, and finds every file', async () => {
    const page = await newcomer('Nora');
    const { getProjects } = await gql<{ getProjects: Array<{ id: string; isPersonal: boolean }> }>(
      page,
      'query { getProjects { id isPersonal } }',
    );
    const personal = getProjects.find((space) => space.isPersonal);
    expect(personal).toBeDefined();

    const traffic = watchTraffic(page);
    await page.goto(`${suite.server.url}/overview`);
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    await page.goto(`${suite.server.url}/${personal?.id}/tasks`);
    await page.getByTestId('task-column').first().waitFor({ timeout: 20_000 });
    const pictures = page.locator('.bl-column__empty img');
    await pictures.first().waitFor();
    await page.waitForLoadState('networkidle');

    const { origin } = new URL(suite.server.url);
    const elsewhere = traffic.requested.filter((url) => !/^(data|blob):/.test(url) && new URL(url).origin !== origin);
    expect(elsewhere).toEqual([]);
    expect(traffic.failed).toEqual([]);
    expect(traffic.requested.some((url) => new URL(url).pathname.endsWith('.woff2'))).toBe(true);
    expect(await page.evaluate(() => document.fonts.ready.then(() => document.fonts.check('600 14px "Inter Variable"')))).toBe(
      true,
    );
    // Every empty column's picture was found and drawn.
    const widths = await pictures.evaluateAll((images) => images.map((image) => (image as HTMLImageElement).naturalWidth));
    expect(widths.length).toBeGreaterThan(0);
    expect(widths.every((width) => width > 0)).toBe(true);
    // No worker but the push worker, which the build carries.
    const workers = await page.evaluate(() =>
      navigator.serviceWorker
        .getRegistrations()
        .then((list) =>
          list.map(
            (worker) => new URL((worker.active ?? worker.waiting ?? worker.installing)?.scriptURL ?? worker.scope).pathname,
          ),
        ),
    );
    expect(workers.filter((script) => script !== '/firebase-messaging-sw.js')).toEqual([]);
    expect(traffic.pageErrors).toEqual([]);
    expect(traffic.consoleErrors).toEqual([]);
  });

  it('caps a long space name, keeps the dialog open with no uncaught error when the service refuses a name, and pads its dialogs', async () => {
    const page = await newcomer('Omar');
    const traffic = watchTraffic(page);
    await page.getByTestId('create-button').click();
    await page.getByRole('menuitem', { name: 'New Space' }).click();
    const dialog = page.getByTestId('space-dialog');
    const name = page.getByPlaceholder('Type your space name here');
    // Before a name is typed, the logo tile shows a drawn picture, not an emoji font's glyph.
    const tileIcon = await dialog.locator('.bl-logo-tile svg').boundingBox();
    expect(tileIcon?.width).toBeGreaterThan(10);
    await name.fill('x'.repeat(5000));
    expect((await name.inputValue()).length).toBe(100);

    // The title and the buttons sit inside the dialog's padding, not on its edges.
    const box = await dialog.boundingBox();
    const title = await dialog.getByRole('heading').boundingBox();
    const create = await dialog.getByRole('button', { name: 'Create space' }).boundingBox();
    expect(box && title && create).toBeTruthy();
    if (box && title && create) {
      expect(title.x - box.x).toBeGreaterThanOrEqual(16);
      expect(title.y - box.y).toBeGreaterThanOrEqual(16);
      expect(box.x + box.width - (create.x + create.width)).toBeGreaterThanOrEqual(16);
      expect(box.y + box.height - (create.y + create.height)).toBeGreaterThanOrEqual(16);
    }
    // Past the field's limit (as an older page would send it), the service refuses the name:
    // its message shows, the dialog keeps what was typed, and nothing escapes uncaught.
    await name.evaluate((input) => input.removeAttribute('maxlength'));
    await name.fill('y'.repeat(5000));
    await dialog.getByRole('button', { name: 'Create space' }).click();
    await page.getByText('Space name is too long').waitFor();
    expect((await name.inputValue()).length).toBe(5000);
    await dialog.waitFor();

    await name.fill('Launch');
    await dialog.getByRole('button', { name: 'Create space' }).click();
    await page.waitForURL((url) => /^\/[0-9a-f]{24}$/.test(url.pathname));
    const invite = page.getByTestId('sidebar-invite');
    await invite.waitFor();
    const icon = await invite.locator('svg').boundingBox();
    expect(icon?.width).toBeGreaterThan(10);
    await invite.click();
    const invitation = page.getByTestId('invitation-dialog');
    const inviteBox = await invitation.boundingBox();
    const inviteTitle = await invitation.getByRole('heading').boundingBox();
    if (inviteBox && inviteTitle) expect(inviteTitle.x - inviteBox.x).toBeGreaterThanOrEqual(16);
    expect(traffic.pageErrors).toEqual([]);
  });
});
