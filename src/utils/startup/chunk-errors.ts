/** Session-storage flag: one automatic reload per completed page load. */
export const RELOAD_KEY = 'app-reload-attempted';

/** Texts browsers use when a code-split chunk cannot be fetched (Chromium, Safari, Firefox). */
export const STALE_CHUNK_MESSAGES = [
  'Failed to fetch dynamically imported module',
  'Importing a module script failed',
  'error loading dynamically imported module',
] as const;

export function isStaleChunkMessage(message: string): boolean {
  return STALE_CHUNK_MESSAGES.some((text) => message.includes(text));
}

/** The wider test `lazyWithRetry` applies: a failed fetch or anything mentioning a chunk. */
export function isChunkLoadMessage(message: string): boolean {
  return isStaleChunkMessage(message) || message.includes('Failed to fetch') || /chunk/i.test(message);
}

export function errorMessage(value: unknown): string {
  if (value instanceof Error) return value.message;
  if (typeof value === 'string') return value;
  if (value && typeof value === 'object' && 'message' in value) return String((value as { message: unknown }).message);
  return '';
}

export interface PageControls {
  reload(): void;
  storage: Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;
}

const browserPage = (): PageControls => ({
  reload: () => window.location.reload(),
  storage: window.sessionStorage,
});

/**
 * After a deploy, an open page may ask for chunks that no longer exist. Such errors
 * reload the page once to fetch the new build; the flag stops a reload loop when the
 * new build fails the same way, and is cleared once a page load completes.
 * Returns a function that removes the listeners.
 */
export function handleChunkLoadErrors(target: Window = window, page: PageControls = browserPage()): () => void {
  const onStale = (event: Event, message: string) => {
    if (!isStaleChunkMessage(message)) return;
    event.preventDefault();
    if (page.storage.getItem(RELOAD_KEY)) return;
    console.warn('Detected stale chunk. Reloading...');
    page.storage.setItem(RELOAD_KEY, 'true');
    page.reload();
  };
  const onError = (event: ErrorEvent) => onStale(event, event.message || errorMessage(event.error));
  const onRejection = (event: PromiseRejectionEvent) => onStale(event, errorMessage(event.reason));
  const onLoad = () => page.storage.removeItem(RELOAD_KEY);
  target.addEventListener('error', onError);
  target.addEventListener('unhandledrejection', onRejection);
  target.addEventListener('load', onLoad);
  return () => {
    target.removeEventListener('error', onError);
    target.removeEventListener('unhandledrejection', onRejection);
    target.removeEventListener('load', onLoad);
  };
}
