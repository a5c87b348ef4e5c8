import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { initializeI18n } from '@/locales/i18n';
import { scriptedClient } from '@/test-support/apollo';
import { initializeApp, type StartResult } from '@/utils/startup/initialize-app';
import { AppWithProviders } from './AppWithProviders';
import { FallbackComponent } from './FallbackComponent';

// Start-up is under test here, not the workspace: dashboard routes get the named stand-in.
vi.mock('@/components/AppScreens/loaders', () => ({
  loadDashboardScreen: () => import('@/components/AppScreens/Dashboard'),
}));

const loadingState = () => document.querySelector('[data-testid="bl-loading"]')?.getAttribute('data-state') ?? 'done';

function deferred() {
  let resolve!: (value: StartResult) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<StartResult>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

beforeAll(() => {
  initializeI18n('en');
});
afterEach(() => {
  cleanup();
  document.cookie = 'user=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
  window.history.replaceState(null, '', '/');
});

describe('AppWithProviders', () => {
  it('on a lightweight route fades as soon as start-up resolves, then removes the cover', async () => {
    window.history.replaceState(null, '', '/share/doc/d1');
    const start = deferred();
    render(<AppWithProviders initialize={() => start.promise} />);
    expect(loadingState()).toBe('loading');
    await act(async () => start.resolve({ client: scriptedClient().client, lightweight: true }));
    expect(loadingState()).toBe('fading');
    await waitFor(() => expect(document.querySelector('[data-screen="share-doc"]')).not.toBeNull());
    // jsdom runs no transitions: the fallback after the 0.4 s fade removes the cover.
    await waitFor(() => expect(loadingState()).toBe('done'));
  });

  it('on the dashboard keeps the cover until the dashboard reports ready', async () => {
    document.cookie = 'user=%7B%7D; path=/';
    window.history.replaceState(null, '', '/overview');
    const start = deferred();
    render(<AppWithProviders initialize={() => start.promise} />);
    await act(async () => start.resolve({ client: null, lightweight: false }));
    expect(await screen.findByRole('heading', { name: 'Overview' })).toBeTruthy();
    await waitFor(() => expect(loadingState()).toBe('fading'));
  });

  it('logs a failed start and leaves the loading screen up', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const start = deferred();
    render(<AppWithProviders initialize={() => start.promise} />);
    await act(async () => start.reject(new Error('no network')));
    expect(error).toHaveBeenCalledWith('Failed to initialize Apollo Client:', expect.any(Error));
    expect(loadingState()).toBe('loading');
    expect(document.querySelector('[data-screen]')).toBeNull();
  });
});

describe('initializeApp', () => {
  it('skips the dashboard chunk on lightweight routes and ignores its failure elsewhere', async () => {
    const steps = { initializeData: vi.fn(async () => null), loadDashboard: vi.fn().mockRejectedValue(new Error('chunk')) };
    await expect(initializeApp('/signin', steps)).resolves.toEqual({ client: null, lightweight: true });
    expect(steps.loadDashboard).not.toHaveBeenCalled();
    await expect(initializeApp('/overview', steps)).resolves.toEqual({ client: null, lightweight: false });
    expect(steps.loadDashboard).toHaveBeenCalledTimes(1);
    expect(steps.initializeData).toHaveBeenLastCalledWith('/overview');
  });
});

describe('FallbackComponent', () => {
  it.each([
    [new Error('Failed to fetch dynamically imported module: /a.js'), 'Reload'],
    [new Error('x is undefined'), 'Try again'],
    ['not an error', 'Try again'],
  ])('%s offers %s', (error, button) => {
    const reset = vi.fn();
    render(<FallbackComponent error={error} resetError={reset} />);
    const message = error instanceof Error ? error.message : 'Unknown error';
    expect(screen.getByRole('alert').textContent).toContain(`An error occurred: ${message}`);
    expect(screen.getByRole('button').textContent).toBe(button);
    if (button === 'Try again') {
      fireEvent.click(screen.getByRole('button'));
      expect(reset).toHaveBeenCalled();
    }
  });
});
