import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { sharedServiceAndBrowser } from './support';

const suite = sharedServiceAndBrowser();

const screenOf = (page: Page, name: string) => page.locator(`[data-screen="${name}"]`);

describe('client start-up', () => {
  it('opening / signed out lands on /signin with the query kept', async () => {
    const page = await suite.chrome.newPage();
    await page.goto(`${suite.server.url}/?invite=abc&x=1`);
    await screenOf(page, 'signin').waitFor();
    expect(new URL(page.url()).pathname + new URL(page.url()).search).toBe('/signin?invite=abc&x=1');
    expect(await page.title()).toBe('Brisklane - All in one platform for your team and your work');
    // The redirect replaced the history entry: back leaves the app instead of bouncing.
    expect(await page.evaluate(() => history.length)).toBe(2);
  });

  it('keeps /signin light when darkmode is "true", while other pages turn dark', async () => {
    const page = await suite.chrome.newPage();
    await page.addInitScript(() => localStorage.setItem('darkmode', 'true'));
    await page.goto(`${suite.server.url}/signin`);
    await screenOf(page, 'signin').waitFor();
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('light');
    await page.goto(`${suite.server.url}/share/doc/d1`);
    await screenOf(page, 'share-doc').waitFor();
    expect(await page.evaluate(() => document.documentElement.dataset.theme)).toBe('dark');
  });

  it('on a lightweight route the loading screen fades without waiting for a dashboard', async () => {
    const page = await suite.chrome.newPage();
    await page.addInitScript(() => {
      // Record each state the cover passes through.
      const seen: string[] = [];
      (window as unknown as { coverStates: string[] }).coverStates = seen;
      new MutationObserver(() => {
        const state = document.querySelector('[data-testid="bl-loading"]')?.getAttribute('data-state') ?? 'gone';
        if (seen.length === 0 && state === 'gone') return; // before the app mounted
        if (seen[seen.length - 1] !== state) seen.push(state);
      }).observe(document, { subtree: true, childList: true, attributes: true });
    });
    await page.goto(`${suite.server.url}/share/doc/d1`);
    await page.locator('[data-testid="bl-loading"]').waitFor({ state: 'detached' });
    await screenOf(page, 'share-doc').waitFor();
    const states = await page.evaluate(() => (window as unknown as { coverStates: string[] }).coverStates);
    expect(states).toEqual(['loading', 'fading', 'gone']);
  });

  it('a stale-chunk error reloads the page once', async () => {
    const page = await suite.chrome.newPage();
    await page.goto(`${suite.server.url}/signin`);
    await screenOf(page, 'signin').waitFor();
    await page.evaluate(() => sessionStorage.setItem('page-id', 'before'));
    const reloaded = page.waitForEvent('load');
    // Two chunks of an older build that the server no longer has, neither caught.
    // A string, so that the test runner leaves these imports to the page.
    await page.evaluate(`void import('/assets/Gone-AAAA1111.js'); void import('/assets/Gone-BBBB2222.js');`);
    await reloaded;
    await screenOf(page, 'signin').waitFor();
    await page.evaluate(() => sessionStorage.setItem('page-id', 'after'));
    // Give a second, erroneous reload time to happen.
    await page.waitForTimeout(1500);
    expect(await page.evaluate(() => sessionStorage.getItem('page-id'))).toBe('after');
    expect(await page.evaluate(() => sessionStorage.getItem('app-reload-attempted'))).toBeNull();
  });

  it('a toast raised through the showToast event appears and can be dismissed', async () => {
    const page = await suite.chrome.newPage();
    await page.goto(`${suite.server.url}/signin`);
    await screenOf(page, 'signin').waitFor();
    await page.evaluate(() =>
      window.dispatchEvent(
        new CustomEvent('showToast', {
          detail: { title: 'Saved offline', description: 'Will sync later', variant: 'success', duration: 60000 },
        }),
      ),
    );
    const toast = page.locator('.ts-toast', { hasText: 'Saved offline' });
    await toast.waitFor();
    expect(await toast.locator('.ts-toast__dot').getAttribute('data-variant')).toBe('success');
    await toast.getByRole('button', { name: 'Close' }).click();
    await toast.waitFor({ state: 'detached' });
  });
});
