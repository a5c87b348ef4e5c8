import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  PASSWORD,
  freshAddress,
  gql,
  graphql,
  mailedLink,
  registeredAccount as registerAccount,
  sharedServiceAndBrowser,
  signIn as signInAt,
} from './support';

// The workspace frame as two people use it at once, each in their own browser context,
// against the real service; invitation mail is read from the service's outbox folder.

const suite = sharedServiceAndBrowser();

const registeredAccount = (firstname: string) => registerAccount(suite.server, { firstname });
const signIn = (page: Page, email: string) => signInAt(page, suite.server, email);

/** The newest invite link mailed to `email`, as a path. */
const mailedInviteLink = (email: string) =>
  mailedLink(suite.server, email, /https?:\/\/\S+?(\/signup\/\S+)/, `invitation to ${email}`);

const spaceRow = (page: Page, name: string) =>
  page.locator('.bl-tree-space', { has: page.locator('[data-space-name]', { hasText: name }) }).locator('> .bl-tree-row');

const spaceIdFromPath = (page: Page) => new URL(page.url()).pathname.split('/')[1];

async function createSpace(page: Page, name: string): Promise<string> {
  await page.getByTestId('create-button').click();
  await page.getByRole('menuitem', { name: 'New Space' }).click();
  await page.getByPlaceholder('Type your space name here').fill(name);
  await page.getByRole('button', { name: 'Create space' }).click();
  await page.waitForURL((url) => /^\/[0-9a-f]{24}$/.test(url.pathname));
  await spaceRow(page, name).waitFor();
  return spaceIdFromPath(page);
}

/** Moves a signed-in user to their team named `name` (a full page load). */
async function switchTeam(page: Page, name: string) {
  // The new name shows at once, before the service has switched and the page reloads; only a
  // fresh document (without this mark) shows the switch has happened.
  await page.evaluate(() => Object.assign(window, { beforeTeamSwitch: true }));
  await page.getByTestId('team-name').click();
  await page.getByTestId('team-selector').getByRole('menuitem', { name }).click();
  await page.waitForFunction(() => !('beforeTeamSwitch' in window), undefined, { timeout: 20_000 });
  await page.getByTestId('team-name').filter({ hasText: name }).waitFor({ timeout: 20_000 });
}

async function openSpaceMenu(page: Page, name: string, item: string) {
  await spaceRow(page, name).click({ button: 'right' });
  await page.getByRole('menuitem', { name: item }).click();
}

/** A invites the registered user `email` to the space through its menu; that user's page, signed in. */
async function invitedAndSignedIn(a: Page, spaceName: string, email: string): Promise<Page> {
  await openSpaceMenu(a, spaceName, 'Invite Users');
  await a.getByPlaceholder('Email').fill(email);
  await a.getByRole('button', { name: 'Add', exact: true }).click();
  await a.getByRole('button', { name: 'Send Invitation' }).click();
  // The dialog closes on the service's answer: B is in A's team before B signs in.
  await a.getByTestId('invitation-dialog').waitFor({ state: 'detached' });
  const b = await suite.chrome.newPage();
  await signIn(b, email);
  return b;
}

describe('workspace frame', () => {
  it('draws the frame for a signed-in user, follows the rail and drops a start notice from the address', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await registeredAccount('Ann'));
    expect(new URL(page.url()).pathname).toBe('/overview');
    await page.getByTestId('all-spaces').waitFor();
    expect(await page.getByTestId('all-spaces').getAttribute('data-selected')).not.toBeNull();

    await page.locator('[data-rail="tasks"]').click();
    await page.waitForURL((url) => url.pathname === '/overview/tasks');
    await page.locator('[data-screen="tasks"]').waitFor();

    const before = await page.evaluate(() => history.length);
    await page.goto(`${suite.server.url}/overview/docs?error=Token%20expired`);
    await page.getByText('Token expired').waitFor();
    await page.waitForURL((url) => url.search === '' && url.pathname === '/overview/docs');
    // The notice replaced its own entry instead of adding one.
    expect(await page.evaluate(() => history.length)).toBe(before + 1);
  });

  it('keeps the slide-bar width the user dragged to, within bounds, across a reload', async () => {
    const page = await suite.chrome.newPage();
    await signIn(page, await registeredAccount('Ann'));
    await page.getByTestId('calendar-toggle').click();
    const bar = page.getByTestId('slidebar');
    await bar.locator('[role="separator"]').waitFor();
    // The panel slides open, its handle moving with its edge: measure the handle once the
    // panel has its full width, or the press lands where the handle no longer is.
    await expect.poll(() => bar.evaluate((el) => el.getAnimations().length)).toBe(0);
    const handle = await bar.locator('[role="separator"]').boundingBox();
    if (!handle) throw new Error('The slide-bar handle is not on screen.');
    await page.mouse.move(handle.x + handle.width / 2, handle.y + 50);
    await page.mouse.down();
    // Far to the left: the width stops at 600.
    await page.mouse.move(10, handle.y + 50, { steps: 5 });
    await page.mouse.up();
    expect(await page.evaluate(() => localStorage.getItem('slidebar-width'))).toBe('600');
    await page.reload();
    await page.getByTestId('calendar-toggle').click();
    await expect.poll(() => page.getByTestId('slidebar').evaluate((el) => (el as HTMLElement).style.width)).toBe('600px');
  });
});

describe('workspace with two people', () => {
  it('A invites B to a space by e-mail; the address alone takes nothing over, and B signs up from the link into the space', async () => {
    const a = await suite.chrome.newPage();
    await signIn(a, await registeredAccount('Ann'));
    const spaceId = await createSpace(a, 'Launch');

    const bEmail = freshAddress('bo');
    await openSpaceMenu(a, 'Launch', 'Invite Users');
    await a.getByPlaceholder('Email').fill(bEmail);
    await a.getByRole('button', { name: 'Add', exact: true }).click();
    await a.getByTestId('new-contacts').getByText(bEmail).waitFor();
    await a.getByRole('button', { name: 'Send Invitation' }).click();
    await a.getByTestId('invitation-dialog').waitFor({ state: 'detached' });

    const link = await mailedInviteLink(bEmail);
    expect(link).toContain(`/signup/invite/${spaceId}/`);
    // Someone who only knows the address cannot take the invitation over from the space's page.
    const takeover = await graphql(
      suite.server,
      'mutation ($email: String, $project: ID) { setUserBasic(firstname: "Mallory", lastname: "X", email: $email, password: "mallory-secret-1", project: $project) { token } }',
      { email: bEmail, project: spaceId },
    );
    expect(takeover.errors?.[0]?.message).toContain('open the link in the invitation mail');
    const b = await suite.chrome.newPage();
    await b.goto(`${suite.server.url}${link}`);
    // The invitation screen signs in an existing account; a newcomer registers from it.
    await b.getByRole('link', { name: 'Register New Account' }).click();
    await b.waitForURL((url) => url.pathname.startsWith(`/signup/user/p/${spaceId}`));
    // The invitation screen has an e-mail field too: fill only once the sign-up form is up.
    await b.getByPlaceholder('Enter your full name').waitFor();
    await b.getByPlaceholder('Enter your email').fill(bEmail);
    await b.getByPlaceholder('Enter your full name').fill('Bo Test');
    await b.getByPlaceholder('Enter your password').fill(PASSWORD);
    await b.getByRole('button', { name: 'Register New Account' }).click();
    // Signed in by the sign-up, B sees the finish page and goes on into the workspace; joining
    // from the invitation made A's team B's current one, so the space is in B's sidebar.
    await b.getByRole('button', { name: 'Go to Brisklane' }).click({ timeout: 20_000 });
    await b.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    await spaceRow(b, 'Launch').click();
    await b.waitForURL((url) => url.pathname.startsWith(`/${spaceId}`), { timeout: 20_000 });
    await expect(b.getByTestId('title-name').textContent()).resolves.toBe('Launch');
  });

  it('someone invited to the team alone signs up from the mailed link into the team', async () => {
    const a = await suite.chrome.newPage();
    await signIn(a, await registeredAccount('Ann'));
    const cEmail = freshAddress('cy');
    // What the invitation dialog sends when no space is chosen, with A's session.
    await gql(a, 'mutation ($email: String) { addUserTeam(email: $email) { id } }', { email: cEmail });

    const link = await mailedInviteLink(cEmail);
    expect(link).toMatch(/^\/signup\/user\/i\/[\w-]{43}$/);
    const c = await suite.chrome.newPage();
    await c.goto(`${suite.server.url}${link}`);
    await c.getByPlaceholder('Enter your full name').waitFor();
    await c.getByPlaceholder('Enter your email').fill(cEmail);
    await c.getByPlaceholder('Enter your full name').fill('Cy Test');
    await c.getByPlaceholder('Enter your password').fill(PASSWORD);
    await c.getByRole('button', { name: 'Register New Account' }).click();
    await c.getByRole('button', { name: 'Go to Brisklane' }).click({ timeout: 20_000 });
    await c.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    await expect(c.getByTestId('team-name').textContent()).resolves.toBe("Ann's team");
  });

  it("A renames a shared space and B's sidebar follows live", async () => {
    const a = await suite.chrome.newPage();
    await signIn(a, await registeredAccount('Ann'));
    await createSpace(a, 'Before');
    const bEmail = await registeredAccount('Bo');
    const b = await invitedAndSignedIn(a, 'Before', bEmail);
    // A registered user keeps their own team current; the shared space is in A's team.
    await switchTeam(b, "Ann's team");
    await spaceRow(b, 'Before').waitFor();

    await openSpaceMenu(a, 'Before', 'Edit Space');
    await a.getByPlaceholder('Type your space name here').fill('After');
    await a.getByRole('button', { name: 'Save changes' }).click();
    await spaceRow(b, 'After').waitFor({ timeout: 10_000 });
    expect(await spaceRow(b, 'Before').count()).toBe(0);
  });

  it('A removes B from the space B is looking at, and B is moved to their first space', async () => {
    const a = await suite.chrome.newPage();
    await signIn(a, await registeredAccount('Ann'));
    const shared = await createSpace(a, 'Shared');
    const bEmail = await registeredAccount('Bo');
    const b = await invitedAndSignedIn(a, 'Shared', bEmail);
    await switchTeam(b, "Ann's team");
    await b.goto(`${suite.server.url}/${shared}/tasks`);
    await spaceRow(b, 'Shared').waitFor();

    await openSpaceMenu(a, 'Shared', 'Edit Space');
    await a.locator('.bl-chip', { hasText: 'Bo' }).getByRole('button', { name: 'Remove' }).click();
    await a.getByRole('button', { name: 'Save changes' }).click();

    await b.waitForURL((url) => !url.pathname.startsWith(`/${shared}`), { timeout: 10_000 });
    expect(new URL(b.url()).pathname).toMatch(/^\/[0-9a-f]{24}\/tasks$/);
    expect(await spaceRow(b, 'Shared').count()).toBe(0);
  });

  it('switching between two teams loads the other team on the same origin', async () => {
    const a = await suite.chrome.newPage();
    await signIn(a, await registeredAccount('Ann'));
    const first = (await a.getByTestId('team-name').textContent()) ?? '';

    await a.getByTestId('team-name').click();
    await a.getByRole('menuitem', { name: 'Create New Team' }).click();
    await a.getByPlaceholder("Input your team's name").fill('Second Team');
    await a.getByRole('dialog').getByRole('button', { name: 'Create', exact: true }).click();
    await a.waitForURL((url) => url.pathname === '/overview');
    // The new team is welcomed once; closing the welcome leaves its workspace.
    await a.getByTestId('onboarding').waitFor({ timeout: 20_000 });
    await a.keyboard.press('Escape');
    await a.getByTestId('onboarding').waitFor({ state: 'detached' });

    await a.getByTestId('team-name').click();
    const selector = a.getByTestId('team-selector');
    await selector.getByRole('menuitem', { name: 'Second Team' }).click();
    await a.waitForLoadState('load');
    await a.getByTestId('team-name').filter({ hasText: 'Second Team' }).waitFor({ timeout: 20_000 });
    expect(new URL(a.url()).origin).toBe(suite.server.url);

    await a.getByTestId('team-name').click();
    await a.getByTestId('team-selector').getByRole('menuitem', { name: first }).click();
    await a.getByTestId('team-name').filter({ hasText: first }).waitFor({ timeout: 20_000 });
  });
});
