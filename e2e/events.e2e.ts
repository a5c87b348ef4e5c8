import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn } from './support';

// Two people of one team and their agendas: an event one of them schedules, changes or deletes
// follows in the other's agenda as it happens.

const suite = sharedServiceAndBrowser();

const agendaTitles = (page: Page) => page.getByTestId('agenda').locator('.bl-agenda-title').allTextContents();

/** Ada and Bob, signed in on pages of their own, members of Ada's team. */
async function colleagues() {
  const adaEmail = await registeredAccount(suite.server, { firstname: 'Ada' });
  const bobEmail = await registeredAccount(suite.server, { firstname: 'Bob' });
  const ada = await suite.chrome.newPage();
  const bob = await suite.chrome.newPage();
  await signIn(ada, suite.server, adaEmail);
  const { getTeam } = await gql<{ getTeam: { id: string } }>(ada, '{ getTeam { id } }');
  await gql(ada, 'mutation ($e: String) { addUserTeam(email: $e) { id } }', { e: bobEmail });
  await signIn(bob, suite.server, bobEmail);
  const { getUser: bobUser } = await gql<{ getUser: { id: string } }>(bob, '{ getUser { id } }');
  await gql(bob, 'mutation ($t: ID!, $u: ID) { updateTeam(team: $t, user: $u) { id } }', {
    t: getTeam.id,
    u: bobUser.id,
  });
  return { ada, bob };
}

async function openAgenda(page: Page) {
  await page.goto(`${suite.server.url}/overview`);
  await page.getByTestId('calendar-toggle').click();
  await page.getByTestId('agenda').waitFor();
}

describe('agendas of two people', () => {
  it('shows an event scheduled by one person in the other agenda at once, and follows its changes and deletion', async () => {
    const { ada, bob } = await colleagues();
    await openAgenda(ada);
    await openAgenda(bob);
    await bob.getByTestId('agenda-empty').waitFor();

    // Ada schedules an event today and invites Bob from the guest search.
    await ada.getByTestId('agenda-new-event').click();
    const dialog = ada.getByTestId('event-dialog');
    await dialog.locator('input[name="event-title"]').fill('Design review');
    await dialog.getByTestId('guest-search').fill('bob');
    await dialog.getByRole('button', { name: /Bob/ }).click();
    await expect.poll(() => dialog.getByTestId('guest-list').locator('li').count()).toBe(2);
    await dialog.getByTestId('event-submit').click();
    await expect.poll(() => agendaTitles(ada)).toEqual(['Design review']);

    // Bob's agenda shows it without reloading, as an invitation he can answer.
    await expect.poll(() => agendaTitles(bob), { timeout: 10_000 }).toEqual(['Design review']);
    await bob.getByTestId('agenda').getByRole('button', { name: 'Accept' }).click();
    await expect.poll(() => bob.getByTestId('agenda').getByRole('button', { name: 'Accept' }).count()).toBe(0);

    // Ada renames it in the dialog; Bob's agenda follows.
    await ada.getByTestId('agenda-row').click();
    await dialog.locator('input[name="event-title"]').fill('Design review, moved');
    await dialog.getByTestId('event-submit').click();
    await expect.poll(() => agendaTitles(bob), { timeout: 10_000 }).toEqual(['Design review, moved']);

    // Ada deletes it; it leaves Bob's agenda too.
    await ada.getByTestId('agenda-row').click();
    await dialog.getByRole('button', { name: 'Delete event' }).click();
    await ada.getByRole('button', { name: 'Delete', exact: true }).click();
    await expect.poll(() => agendaTitles(ada)).toEqual([]);
    await expect.poll(() => agendaTitles(bob), { timeout: 10_000 }).toEqual([]);
    await bob.getByTestId('agenda-empty').waitFor();
  });
});
