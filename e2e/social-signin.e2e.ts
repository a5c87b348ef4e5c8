import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { freshAddress, sharedServiceAndBrowser } from './support';

// Signing in with Google as a visitor would: the service runs the real flow against a fake
// OpenID provider on loopback that approves at once.

const suite = sharedServiceAndBrowser({ openIdProvider: true });

async function userCookie(page: Page): Promise<{ id?: string; email?: string } | null> {
  const cookie = (await page.context().cookies()).find((c) => c.name === 'user' && c.value !== '');
  return cookie ? (JSON.parse(decodeURIComponent(cookie.value)) as { id?: string; email?: string }) : null;
}

describe('signing in with Google', () => {
  it('creates the account on the first visit and lands signed in on /overview, also the second time', async () => {
    const email = freshAddress('google');
    suite.provider.setAccount({ sub: `sub-${email}`, email, givenName: 'Grace', familyName: 'Hopper' });
    const page = await suite.chrome.newPage();
    await page.goto(`${suite.server.url}/signin`);
    await page.getByRole('button', { name: 'Google' }).click();
    await page.waitForURL((url) => url.pathname === '/overview', { timeout: 20_000 });
    await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
    const first = await userCookie(page);
    expect(first?.email).toBe(email);
    expect(suite.provider.exchanges.at(-1)?.verifierMatched).toBe(true);
    // No session travels in the address on a desktop.
    expect(page.url()).not.toContain('token=');

    const again = await suite.chrome.newPage();
    await again.goto(`${suite.server.url}/signin`);
    await again.getByRole('button', { name: 'Google' }).click();
    await again.waitForURL((url) => url.pathname === '/overview', { timeout: 20_000 });
    expect((await userCookie(again))?.id).toBe(first?.id);
  });

  it('refuses an address the provider has not verified, with a way back to sign-in', async () => {
    const email = freshAddress('unverified');
    suite.provider.setAccount({ sub: `sub-${email}`, email, givenName: 'Ann', familyName: 'Other', emailVerified: false });
    const page = await suite.chrome.newPage();
    await page.goto(`${suite.server.url}/signin`);
    await page.getByRole('button', { name: 'Google' }).click();
    await page.getByText('has not verified the e-mail address').waitFor({ timeout: 20_000 });
    expect(await userCookie(page)).toBeNull();
    await page.getByRole('link', { name: 'Back to sign-in' }).click();
    await page.waitForURL((url) => url.pathname === '/signin', { timeout: 20_000 });
  });
});
