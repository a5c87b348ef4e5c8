import { cleanup, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { scriptedClient } from '@/test-support/apollo';
import { setPhone } from '@/test-support/device';
import { renderWithProviders, routerLocation } from '@/test-support/render';
import { App } from './App';

// Routing is under test here, not the workspace: dashboard routes get the named stand-in.
vi.mock('@/components/AppScreens/loaders', () => ({
  loadDashboardScreen: () => import('@/components/AppScreens/Dashboard'),
}));

const SPACE = '65a1b2c3d4e5f60718293a4b';

function setUser(signedIn: boolean) {
  document.cookie = signedIn
    ? `user=${encodeURIComponent(JSON.stringify({ id: 'u1', email: 'a@b.c', teamId: 't1' }))}; path=/`
    : 'user=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
}

async function open(path: string, { signedIn, phone }: { signedIn: boolean; phone: boolean }) {
  setUser(signedIn);
  setPhone(phone);
  const onReady = vi.fn();
  // The sign-in screens talk to the service; here it never answers.
  await renderWithProviders(<App onReady={onReady} />, { client: scriptedClient().client, at: path, theme: true });
  return onReady;
}

afterEach(() => {
  cleanup();
  setUser(false);
});

describe('App routes and guards', () => {
  it.each([
    // path, signed in, phone, where it ends, which screen shows
    ['/?invite=abc', false, false, '/signin?invite=abc', 'signin'],
    ['/?x=1', true, false, '/overview?x=1', 'overview'],
    ['/?x=1', true, true, '/redirect?x=1', 'redirect'],
    ['/?x=1', false, true, '/redirect?x=1', 'redirect'],
    ['/signin?next=2', true, false, '/overview?next=2', 'overview'],
    ['/signin', true, true, '/signin', 'signin'],
    ['/signin', false, false, '/signin', 'signin'],
    ['/signup/forgot?e=1', true, false, '/overview?e=1', 'overview'],
    ['/signup/verify', false, false, '/signup/verify', 'verify-email'],
    // Sign-up signs the user in; its two follow-up screens must still show.
    ['/signup/finish', true, false, '/signup/finish', 'signup-finish'],
    ['/signup/verify?email=a%40b.c&token=t', true, false, '/signup/verify?email=a%40b.c&token=t', 'verify-email'],
    [`/${SPACE}/tasks?t=9`, false, false, `/signin?t=9`, 'signin'],
    [`/${SPACE}/tasks?t=9`, true, false, `/${SPACE}/tasks?t=9`, 'space'],
    ['/overview', false, false, '/signin', 'signin'],
    ['/chats/abc', false, false, '/chats/abc', 'chats'],
    [`/${SPACE}/docs/f1/d/doc1`, false, false, `/${SPACE}/docs/f1/d/doc1`, 'space'],
    ['/signup/invite/p1/u1', true, false, '/signup/invite/p1/u1', 'signup-invite'],
    ['/signup/user/', false, false, '/signup/user/', 'signup-user'],
    ['/signup/user/p/p1', false, false, '/signup/user/p/p1', 'signup-user'],
    // The hand-over page sends desktops straight on to /.
    ['/mobile/login', true, false, '/overview', 'overview'],
    ['/meetingroom/m1', false, false, '/meetingroom/m1', 'meetingroom'],
    ['/share/doc/d1', false, false, '/share/doc/d1', 'share-doc'],
    ['/share/media/f1', false, false, '/share/media/f1', 'share-media'],
    ['/doceditor', false, false, '/doceditor', 'doc-editor'],
  ])(
    '%s (signed in %s, phone %s) ends at %s',
    async (path, signedIn, phone, expected, screenName) => {
      await open(path, { signedIn, phone });
      // Screens load on demand: the first import of a screen's code can take seconds on a busy machine.
      await waitFor(() => expect(document.querySelector(`[data-screen="${screenName}"]`)).not.toBeNull(), {
        timeout: 10_000,
      });
      expect(routerLocation.path).toBe(expected);
    },
    15_000,
  );

  it('reports ready at once off the dashboard, and on it only once the dashboard is painted', async () => {
    const offDashboard = await open('/signin', { signedIn: false, phone: false });
    expect(offDashboard).toHaveBeenCalled();
    cleanup();

    setUser(true);
    setPhone(false);
    const paintedWhenReady: boolean[] = [];
    const onReady = vi.fn(() => paintedWhenReady.push(document.querySelector('[data-screen="overview"]') !== null));
    await renderWithProviders(<App onReady={onReady} />, { client: scriptedClient().client, at: '/overview' });
    await screen.findByRole('heading', { name: 'Overview' });
    expect(paintedWhenReady).toEqual([true]);
  });

  it('pushes a virtual page view with the page title on navigation', async () => {
    window.dataLayer = [];
    await open('/share/doc/d1', { signedIn: false, phone: false });
    expect(window.dataLayer).toContainEqual({ event: 'virtual_page_view', page_path: '/share/doc/d1', page_title: 'Share Doc' });
    delete window.dataLayer;
  });
});
