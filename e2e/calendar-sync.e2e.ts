import { describe, expect, it } from 'vitest';
import { registeredAccount, sharedServiceAndBrowser, signIn } from './support';

// Connecting a Google calendar as a person would: the service runs the real authorisation and
// import against a fake Google on loopback (sign-in, token and calendar API).

const suite = sharedServiceAndBrowser({ openIdProvider: true });

/** Today at the given local hour, as Google states a timed event. */
function todayAt(hour: number): string {
  const d = new Date();
  d.setHours(hour, 0, 0, 0);
  return d.toISOString();
}

describe('calendar sync with Google', () => {
  it('connects an account, shows a chosen calendar with its colour in the agenda, and removes it', async () => {
    const email = await registeredAccount(suite.server, { firstname: 'Cal' });
    suite.provider.setAccount({ sub: `sub-${email}`, email: 'cal@gmail.example', givenName: 'Cal', familyName: 'Test' });
    suite.provider.setCalendars([
      { id: 'cal@gmail.example', summary: 'Personal', backgroundColor: '#16a765', primary: true },
      { id: 'work@group.example', summary: 'Work plans', backgroundColor: '#4986e7' },
    ]);
    suite.provider.setEvents('work@group.example', [
      { summary: 'Quarterly planning', start: { dateTime: todayAt(10) }, end: { dateTime: todayAt(11) } },
    ]);
    const page = await suite.chrome.newPage();
    await signIn(page, suite.server, email);

    await page.getByTestId('calendar-toggle').click();
    await page.getByTestId('agenda-sync-calendar').click();
    const dialog = page.getByTestId('sync-calendar');
    await dialog.getByText("Looks like you didn't sync an account yet").waitFor();
    await dialog.getByTestId('connect-google').click();

    // Back from Google: the dashboard says so and opens the agenda and the dialog again.
    await page.getByText('synced with success').waitFor({ timeout: 20_000 });
    await expect.poll(() => new URL(page.url()).search).toBe('');
    await dialog.getByTestId('calendar-account').getByText('cal@gmail.example').waitFor({ timeout: 10_000 });
    const work = dialog.getByTestId('calendar-choice').filter({ hasText: 'Work plans' });
    expect(await work.getByRole('checkbox').isChecked()).toBe(false);
    await work.getByRole('checkbox').check();
    await page.keyboard.press('Escape');

    const agenda = page.getByTestId('agenda');
    const row = agenda.getByTestId('agenda-row').filter({ hasText: 'Quarterly planning' });
    await row.waitFor({ timeout: 20_000 });
    expect(await row.locator('.bl-agenda-bar').evaluate((el) => getComputedStyle(el).backgroundColor)).toBe('rgb(73, 134, 231)');
    await agenda.getByTestId('agenda-legend').getByText('Work plans').waitFor();

    // Removing the account takes its events out of the agenda.
    await agenda.getByTestId('agenda-sync-calendar').click();
    await dialog.getByRole('button', { name: 'Remove account' }).click();
    await dialog.getByText("Looks like you didn't sync an account yet").waitFor();
    await page.keyboard.press('Escape');
    await expect.poll(() => agenda.getByText('Quarterly planning').count(), { timeout: 10_000 }).toBe(0);
    await page.close();
  });
});
