import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import { errorMessage, isChunkLoadMessage } from './chunk-errors';

export const CHUNK_RETRY_DELAY_MS = 1000;

type Loader<T> = () => Promise<T>;

/**
 * When the page was reloaded for a missing chunk this recently and the chunk is still
 * missing, the build on the server is broken rather than newer: reloading again would
 * loop forever, so the error goes to the error boundary and its Reload button instead.
 */
export const CHUNK_RELOAD_AT_KEY = 'app-chunk-reload-at';
export const CHUNK_RELOAD_WINDOW_MS = 10_000;

export interface RetryEnvironment {
  wait(ms: number): Promise<void>;
  reload(): void;
  storage?: Pick<Storage, 'getItem' | 'setItem'>;
  now?(): number;
}

const browserEnvironment: RetryEnvironment = {
  wait: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
  reload: () => window.location.reload(),
  storage: typeof window !== 'undefined' ? window.sessionStorage : undefined,
};

function reloadedRecently(env: RetryEnvironment): boolean {
  const at = Number(env.storage?.getItem(CHUNK_RELOAD_AT_KEY));
  const now = env.now?.() ?? Date.now();
  return Number.isFinite(at) && at > 0 && now - at < CHUNK_RELOAD_WINDOW_MS;
}

/**
 * Runs a chunk loader, retrying chunk failures once after a second; when the chunk is
 * still missing the build has changed under the page, so it reloads and never settles
 * (the screen keeps its skeleton until the new page takes over).
 */
export async function loadWithRetry<T>(load: Loader<T>, retries = 1, env: RetryEnvironment = browserEnvironment): Promise<T> {
  try {
    return await load();
  } catch (error) {
    if (!isChunkLoadMessage(errorMessage(error))) throw error;
    if (retries > 0) {
      console.warn(`Chunk loading failed, retrying... (${retries} attempts left)`);
      await env.wait(CHUNK_RETRY_DELAY_MS);
      return loadWithRetry(load, retries - 1, env);
    }
    if (reloadedRecently(env)) throw error;
    console.warn('Chunk loading failed after retries. Reloading page to fetch latest version...');
    env.storage?.setItem(CHUNK_RELOAD_AT_KEY, String(env.now?.() ?? Date.now()));
    env.reload();
    return new Promise<T>(() => undefined);
  }
}

// eslint-disable-next-line @typescript-eslint/no-explicit-any
export function lazyWithRetry<C extends ComponentType<any>>(
  componentImport: Loader<{ default: C }>,
  retries = 1,
  env?: RetryEnvironment,
): LazyExoticComponent<C> {
  return lazy(() => loadWithRetry(componentImport, retries, env));
}
