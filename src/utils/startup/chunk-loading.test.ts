import { afterEach, describe, expect, it, vi } from 'vitest';
import { handleChunkLoadErrors, RELOAD_KEY } from './chunk-errors';
import { loadWithRetry } from './lazy-with-retry';

const chunkError = () => new TypeError('Failed to fetch dynamically imported module: /assets/Tasks-abc.js');

function fakeEnv() {
  return { wait: vi.fn(async () => undefined), reload: vi.fn() };
}

describe('loadWithRetry', () => {
  it('retries a chunk failure once after a second and returns the module', async () => {
    const env = fakeEnv();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const load = vi.fn().mockRejectedValueOnce(chunkError()).mockResolvedValueOnce({ default: 'screen' });
    await expect(loadWithRetry(load, 1, env)).resolves.toEqual({ default: 'screen' });
    expect(env.wait).toHaveBeenCalledWith(1000);
    expect(env.reload).not.toHaveBeenCalled();
    expect(warn).toHaveBeenCalledWith('Chunk loading failed, retrying... (1 attempts left)');
  });

  it('reloads once and never settles when the chunk fails twice', async () => {
    const env = fakeEnv();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const load = vi.fn().mockRejectedValue(new Error('Loading chunk 7 failed'));
    const outcome = vi.fn();
    void loadWithRetry(load, 1, env).then(outcome, outcome);
    await vi.waitFor(() => expect(env.reload).toHaveBeenCalledTimes(1));
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(load).toHaveBeenCalledTimes(2);
    expect(outcome).not.toHaveBeenCalled();
    expect(warn).toHaveBeenLastCalledWith('Chunk loading failed after retries. Reloading page to fetch latest version...');
  });

  it('after a recent reload for the same failure, hands the error to the error boundary instead of looping', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const storage = new Map<string, string>();
    const store = { getItem: (k: string) => storage.get(k) ?? null, setItem: (k: string, v: string) => void storage.set(k, v) };
    const load = vi.fn().mockRejectedValue(chunkError());
    const first = { ...fakeEnv(), storage: store, now: () => 50_000 };
    void loadWithRetry(load, 1, first);
    await vi.waitFor(() => expect(first.reload).toHaveBeenCalledTimes(1));

    const afterReload = { ...fakeEnv(), storage: store, now: () => 53_000 };
    await expect(loadWithRetry(load, 1, afterReload)).rejects.toThrow('Failed to fetch dynamically imported module');
    expect(afterReload.reload).not.toHaveBeenCalled();

    const muchLater = { ...fakeEnv(), storage: store, now: () => 120_000 };
    void loadWithRetry(load, 1, muchLater);
    await vi.waitFor(() => expect(muchLater.reload).toHaveBeenCalledTimes(1));
  });

  it('passes other errors on without retrying', async () => {
    const env = fakeEnv();
    const load = vi.fn().mockRejectedValue(new SyntaxError('Unexpected token'));
    await expect(loadWithRetry(load, 1, env)).rejects.toThrow('Unexpected token');
    expect(load).toHaveBeenCalledTimes(1);
    expect(env.reload).not.toHaveBeenCalled();
  });
});

describe('handleChunkLoadErrors', () => {
  let remove: (() => void) | undefined;
  afterEach(() => {
    remove?.();
    sessionStorage.clear();
  });

  function install() {
    const reload = vi.fn();
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    remove = handleChunkLoadErrors(window, { reload, storage: sessionStorage });
    return reload;
  }

  const rejection = (reason: unknown) => {
    const event = new Event('unhandledrejection', { cancelable: true }) as PromiseRejectionEvent;
    Object.defineProperty(event, 'reason', { value: reason });
    return event;
  };

  it('reloads once per completed page load', () => {
    const reload = install();
    const first = rejection(chunkError());
    window.dispatchEvent(first);
    expect(first.defaultPrevented).toBe(true);
    expect(sessionStorage.getItem(RELOAD_KEY)).toBe('true');
    // A second stale chunk before the page finished loading must not loop.
    window.dispatchEvent(new ErrorEvent('error', { message: 'Importing a module script failed.', cancelable: true }));
    expect(reload).toHaveBeenCalledTimes(1);

    window.dispatchEvent(new Event('load'));
    expect(sessionStorage.getItem(RELOAD_KEY)).toBeNull();
    window.dispatchEvent(rejection(new TypeError('error loading dynamically imported module')));
    expect(reload).toHaveBeenCalledTimes(2);
  });

  it('ignores errors that are not stale chunks, including the wider retry texts', () => {
    const reload = install();
    for (const reason of [new Error('Failed to fetch'), new Error('chunk of text'), 'boom', undefined]) {
      const event = rejection(reason);
      window.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(false);
    }
    expect(reload).not.toHaveBeenCalled();
  });
});
