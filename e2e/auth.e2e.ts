import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import {
  PASSWORD,
  freshAddress,
  mailedLink as mailedLinkMatching,
  registeredAccount as registerAccount,
  sharedServiceAndBrowser,
  submitSignIn,
} from './support';

// Signing up, verifying, signing in and resetting a password as a new user would, against
// the real service; mail is read from the service's outbox folder.

const suite = sharedServiceAndBrowser();

const IPHONE =
  'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Mobile/15E148 Safari/604.1';

const pathOf = (page: Page) => {
  const url = new URL(page.url());
  return url.pathname;
};

async function waitForPath(page: Page, pathname: string) {
  await page.waitForURL((url) => url.pathname === pathname, { timeout: 20_000 });
}

/** An account made through the service directly, for tests that start signed out. */
const registeredAccount = () => registerAccount(suite.server, { firstname: 'Ann', lastname: ' ', who: 'user' });

/** The newest link to `path` mailed to `email`, as a path with its query. */
function mailedLink(email: string, path: string): Promise<string> {
  const pattern = new RegExp(`https?://[^\\s]+${path.replace(/\//g, '\\/')}\\?[^\\s]+`);
  return mailedLinkMatching(suite.server, email, pattern, `mail to ${email} with a ${path} link`);
}

const signIn = (page: Page, email: string, password: string) => submitSignIn(page, suite.server, email, password);

// The field's own message (the transport may also toast the service's text).
const fieldMessage = (page: Page, field: string, text: string) => page.locator(`#${field}-error`, { hasText: text });

const signedIn = async (page: Page) =>
  (await page.context().cookies()).some((cookie) => cookie.name === 'user' && cookie.value !== '');

describe('sign-up and sign-in against the service', () => {
  it('signs up to "Check your email", verifies through the mailed link in the same browser, and leaves no credentials in the address', async () => {
    const email = freshAddress();
    const page = await suite.chrome.newPage();
    const pageErrors: string[] = [];
    page.on('pageerror', (error) => pageErrors.push(error.message));
    await page.goto(`${suite.server.url}/signup/user`);
    await page.getByPlaceholder('Enter your email').fill(email);
    await page.getByPlaceholder('Enter your full name').fill('ada lovelace');
    expect(await page.getByPlaceholder('Enter your full name').inputValue()).toBe('Ada Lovelace');
    await page.getByPlaceholder('Enter your password').fill(PASSWORD);
    await page.getByRole('button', { name: 'Register New Account' }).click();
    // Registration signs the new user in, and the finish screen still shows.
    await waitForPath(page, '/signup/finish');
    await page.getByRole('heading', { name: 'Check your email' }).waitFor();
    await page.getByText('Your account and first space have been successfully created.', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Go to Brisklane' }).waitFor();
    expect(await signedIn(page)).toBe(true);

    const link = await mailedLink(email, '/signup/verify');
    const verified = page.waitForResponse((r) => (r.request().postData() ?? '').includes('VerifyAccount'));
    await page.goto(`${suite.server.url}${link}`);
    // The answer's body goes with the page that loads next; the second visit below shows it verified.
    expect((await verified).ok()).toBe(true);
    await waitForPath(page, '/overview');
    expect(new URL(page.url()).search).toBe('');
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });

    // A used link: the screen says so in its own words, and no raw service text pops up.
    const again = await suite.chrome.newPage();
    await again.goto(`${suite.server.url}${link}`);
    await again.getByText('Your account was already verified! Go to Login.').waitFor();
    const goToLogin = again.getByRole('link', { name: 'Go to Login' });
    const colours = await goToLogin.evaluate((element) => {
      const style = getComputedStyle(element);
      return { text: style.color, background: style.backgroundColor };
    });
    expect(colours.text).not.toBe(colours.background);
    await again.waitForTimeout(500);
    expect(await again.getByText('Link used', { exact: true }).count()).toBe(0);
    expect(pageErrors).toEqual([]);
  });

  it('signs out and signs in again', async () => {
    const email = await registeredAccount();
    const page = await suite.chrome.newPage();
    await signIn(page, email, PASSWORD);
    await waitForPath(page, '/overview');
    expect(await signedIn(page)).toBe(true);

    await page.evaluate(() =>
      fetch('/graphql', {
        method: 'POST',
        credentials: 'include',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ query: 'mutation Logout { logout }' }),
      }),
    );
    expect(await signedIn(page)).toBe(false);
    // The open page may notice the ended session first and head for the sign-in screen
    // itself, which aborts this navigation; either way it must end there.
    await page.goto(`${suite.server.url}/`).catch((error: unknown) => {
      if (!String(error).includes('net::ERR_ABORTED')) throw error;
    });
    await waitForPath(page, '/signin');

    await signIn(page, email, PASSWORD);
    await waitForPath(page, '/overview');
    expect(await signedIn(page)).toBe(true);
  });

  it('marks the password for a wrong password and the address for an unknown one', async () => {
    const email = await registeredAccount();
    const page = await suite.chrome.newPage();
    await signIn(page, email, 'not-the-password');
    await fieldMessage(page, 'password', 'Invalid password').waitFor();
    expect(await page.getByPlaceholder('Enter your password').getAttribute('aria-invalid')).toBe('true');

    await signIn(page, freshAddress(), PASSWORD);
    await fieldMessage(page, 'email', 'Invalid email').waitFor();
    expect(await page.getByPlaceholder('Enter your email').getAttribute('aria-invalid')).toBe('true');
    expect(pathOf(page)).toBe('/signin');
    expect(await signedIn(page)).toBe(false);
  });

  it('tells a locked-out user to wait instead of calling the right password invalid', async () => {
    const email = await registeredAccount();
    const page = await suite.chrome.newPage();
    for (let attempt = 0; attempt < 5; attempt += 1) {
      await signIn(page, email, `wrong-${attempt}`);
      await fieldMessage(page, 'password', 'Invalid password').waitFor();
    }
    await signIn(page, email, PASSWORD);
    await fieldMessage(page, 'password', 'Too many sign-in attempts. Try again in 15 minutes.').waitFor();
    expect(await signedIn(page)).toBe(false);
  });

  it('resets a forgotten password through the mailed link and signs in with the new one', async () => {
    const email = await registeredAccount();
    const page = await suite.chrome.newPage();
    await page.goto(`${suite.server.url}/signin`);
    await page.getByText('Forgot password?').click();
    // The sign-in screen has the same e-mail field: fill only once the reset screen is up.
    await page.getByText('Reset Password', { exact: true }).waitFor();
    await page.getByPlaceholder('Enter your email').fill(email);
    await page.keyboard.press('Enter');
    await page.getByText('Check Your Email', { exact: true }).waitFor();

    const link = await mailedLink(email, '/signup/recover');
    await page.goto(`${suite.server.url}${link}`);
    await page.getByPlaceholder('Create a new password').fill('brand-new-pass-2');
    await page.getByPlaceholder('Confirm the new password').fill('brand-new-pass-2');
    await page.getByRole('button', { name: 'Update Password' }).click();
    await waitForPath(page, '/overview');
    expect(new URL(page.url()).search).toBe('');
    expect(await signedIn(page)).toBe(true);

    const other = await suite.chrome.newPage();
    await signIn(other, email, PASSWORD);
    await fieldMessage(other, 'password', 'Invalid password').waitFor();
    await signIn(other, email, 'brand-new-pass-2');
    await waitForPath(other, '/overview');
  });

  it('sends a phone to /redirect with token and e-mail after signing in', async () => {
    const email = await registeredAccount();
    const page = await suite.chrome.newPage({ userAgent: IPHONE });
    await signIn(page, email, PASSWORD);
    await waitForPath(page, '/redirect');
    const query = new URL(page.url()).searchParams;
    expect(query.get('email')).toBe(email);
    expect(query.get('token')).toBeTruthy();
    await page.getByRole('heading', { name: 'Open Brisklane' }).waitFor();
  });
});
