export const WS_BASE_RETRY_MS = 1000;
export const WS_MAX_RETRY_MS = 30_000;
export const WS_JITTER_FRACTION = 0.2;

/** Base wait before retry number `retries` (0 for the first): 1, 1, 2, 4, 8, 16, 30, 30, … s. */
export function baseRetryDelayMs(retries: number): number {
  return Math.min(WS_BASE_RETRY_MS * 2 ** Math.max(0, retries - 1), WS_MAX_RETRY_MS);
}

/** The base wait stretched by a whole number of ms drawn uniformly from 0 to 20 % of it. */
export function retryDelayMs(retries: number, random: () => number = Math.random): number {
  const base = baseRetryDelayMs(retries);
  const maxJitter = Math.floor(WS_JITTER_FRACTION * base);
  return base + Math.floor(random() * (maxJitter + 1));
}

// Shared by every reconnection of the page: set by a sign of the user being back, consumed
// by the next reconnection wait.
let wsForceImmediateRetry = false;
let wsRecoveryListenersAttached = false;

export function requestImmediateRetry(): void {
  wsForceImmediateRetry = true;
}

export function consumeImmediateRetry(): boolean {
  const immediate = wsForceImmediateRetry;
  wsForceImmediateRetry = false;
  return immediate;
}

const WINDOW_RECOVERY_EVENTS = ['focus', 'online', 'click', 'keydown'] as const;

export function attachRecoveryListeners(): void {
  if (wsRecoveryListenersAttached || typeof window === 'undefined') return;
  wsRecoveryListenersAttached = true;
  for (const event of WINDOW_RECOVERY_EVENTS) window.addEventListener(event, requestImmediateRetry);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') requestImmediateRetry();
  });
}

/** The wait before a reconnection, skipped once after a recovery event. */
export function waitBeforeRetry(
  retries: number,
  sleep: (ms: number) => Promise<void> = (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
): Promise<void> {
  if (consumeImmediateRetry()) return Promise.resolve();
  return sleep(retryDelayMs(retries));
}
