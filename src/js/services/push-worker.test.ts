import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it, vi } from 'vitest';

const source = readFileSync(resolve(__dirname, '../../../static/firebase-messaging-sw.js'), 'utf8');

interface FakeWindow {
  url: string;
  visibilityState: 'visible' | 'hidden';
  focus: ReturnType<typeof vi.fn>;
  navigate: ReturnType<typeof vi.fn>;
}

/** The worker's global scope in miniature: its listeners, its windows and what it showed. */
function loadWorker(windows: FakeWindow[] = [], matchAll?: () => Promise<FakeWindow[]>) {
  const listeners: Record<string, (event: unknown) => void> = {};
  const shown: Array<{ title: string; options: Record<string, unknown> }> = [];
  const opened: string[] = [];
  const self = {
    location: { origin: 'https://app.example.test' },
    addEventListener: (type: string, fn: (event: unknown) => void) => (listeners[type] = fn),
    registration: {
      showNotification: (title: string, options: Record<string, unknown>) => {
        shown.push({ title, options });
        return Promise.resolve();
      },
    },
    clients: {
      matchAll: matchAll ?? (() => Promise.resolve(windows)),
      openWindow: (url: string) => {
        opened.push(url);
        return Promise.resolve(null);
      },
    },
  };
  new Function('self', source)(self);
  const dispatch = async (type: string, event: Record<string, unknown>) => {
    let work: Promise<unknown> = Promise.resolve();
    listeners[type]({ ...event, waitUntil: (p: Promise<unknown>) => (work = p) });
    await work;
  };
  const push = (text: string | null) =>
    dispatch('push', {
      data:
        text === null
          ? null
          : {
              json: () => JSON.parse(text) as unknown,
              text: () => text,
            },
    });
  return { shown, opened, push, dispatch };
}

const windowAt = (url: string, visibilityState: FakeWindow['visibilityState'] = 'hidden'): FakeWindow => {
  const w: FakeWindow = { url, visibilityState, focus: vi.fn(), navigate: vi.fn() };
  w.focus.mockImplementation(() => Promise.resolve(w));
  w.navigate.mockResolvedValue(null);
  return w;
};

describe('push worker', () => {
  it('shows what the service sends, with the defaults filled in', async () => {
    const worker = loadWorker();
    await worker.push(JSON.stringify({ title: 'Ann Tester', body: 'Assign you to Ship 🆕', url: '/p1' }));
    expect(worker.shown).toEqual([
      {
        title: 'Ann Tester',
        options: expect.objectContaining({
          body: 'Assign you to Ship 🆕',
          icon: '/android-chrome-192x192.png',
          badge: '/favicon-32x32.png',
          tag: 'brisklane',
          renotify: true,
          requireInteraction: false,
          data: { clickAction: '/p1' },
        }) as unknown,
      },
    ]);
  });

  it('reads a data-only payload: its title and url', async () => {
    const worker = loadWorker();
    await worker.push(JSON.stringify({ data: { title: 'Hello', url: '/chats/c1' } }));
    expect(worker.shown[0].title).toBe('Hello');
    expect(worker.shown[0].options.data).toEqual({ title: 'Hello', url: '/chats/c1', clickAction: '/chats/c1' });
  });

  it('shows a body that is not JSON as a plain notification', async () => {
    const worker = loadWorker();
    await worker.push('plain words');
    expect(worker.shown[0].title).toBe('Notification');
    expect(worker.shown[0].options.body).toBe('plain words');
  });

  it('stays quiet while a window is visible, and shows when it cannot tell', async () => {
    const visible = loadWorker([windowAt('https://app.example.test/', 'visible')]);
    await visible.push('{"title":"x"}');
    expect(visible.shown).toEqual([]);
    const unsure = loadWorker([], () => Promise.reject(new Error('no clients')));
    await unsure.push('{"title":"x"}');
    expect(unsure.shown).toHaveLength(1);
  });

  it('brings a window of the same origin to the address on click, else opens one', async () => {
    const other = windowAt('https://elsewhere.test/');
    const ours = windowAt('https://app.example.test/overview');
    const worker = loadWorker([other, ours]);
    const close = vi.fn();
    await worker.dispatch('notificationclick', { notification: { close, data: { clickAction: '/p1/tasks' } } });
    expect(close).toHaveBeenCalled();
    expect(ours.focus).toHaveBeenCalled();
    expect(ours.navigate).toHaveBeenCalledWith('https://app.example.test/p1/tasks');
    expect(other.focus).not.toHaveBeenCalled();

    const lonely = loadWorker([]);
    await lonely.dispatch('notificationclick', { notification: { close, data: {} } });
    expect(lonely.opened).toEqual(['https://app.example.test/']);
  });
});
