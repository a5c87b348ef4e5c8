import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { sharedServiceAndBrowser, colleagues as twoColleagues } from './support';

// Two people of one team and their agendas: an event one of them schedules, changes or deletes
// follows in the other's agenda as it happens.

const suite = sharedServiceAndBrowser();

const agendaTitles = (page: Page) => page.getByTestId('agenda').locator('.bl-agenda-title').allTextContents();

/** Ada and Bob, signed in on pages of their own, members of Ada's team. */
async function colleagues() {
  const { first: ada, second: bob } = await twoColleagues(suite.server, suite.chrome, ['Ada', 'Bob']);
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
