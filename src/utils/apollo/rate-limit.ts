import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { goToSignin } from './navigation';
import { refreshToken } from './refresh-token';

export const RATE_LIMIT_MESSAGE = 'Rate limit exceeded. Please try again later.';
export const RATE_LIMIT_UNREADABLE_MESSAGE = 'Too many requests. Please try again later.';
export const AUTH_FAILED_MESSAGE = 'Authentication failed. Please sign in again.';
export const RETRIES_EXHAUSTED_MESSAGE = 'Request failed after retries';

export interface RateLimitDeps {
  refreshToken: () => Promise<unknown>;
  goToSignin: () => void;
  sleep: (ms: number) => Promise<void>;
}

const defaultDeps: RateLimitDeps = {
  refreshToken,
  goToSignin,
  sleep: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
};

async function rateLimitText(response: Response): Promise<string> {
  try {
    const body = (await response.json()) as { details?: { message?: unknown } } | null;
    const message = body?.details?.message;
    return typeof message === 'string' && message !== '' ? message : RATE_LIMIT_MESSAGE;
  } catch {
    return RATE_LIMIT_UNREADABLE_MESSAGE;
  }
}

/**
 * REST calls of the AI features: a rate limit is shown once and never retried, an
 * expired session is refreshed before the next attempt, and network failures are
 * retried with a doubling wait. Any other answer goes back to the caller as it is.
 */
export async function handleRateLimitRetry(
  fetchFn: () => Promise<Response>,
  maxRetries = 3,
  baseDelay = 1000,
  deps: RateLimitDeps = defaultDeps,
): Promise<Response> {
  for (let attempt = 0; attempt <= maxRetries; attempt += 1) {
    let response: Response;
    try {
      response = await fetchFn();
    } catch (error) {
      // The caller gave up on the request: trying again would only undo that.
      if (attempt === maxRetries || (error instanceof DOMException && error.name === 'AbortError')) throw error;
      await deps.sleep(baseDelay * 2 ** attempt);
      continue;
    }
    if (response.status === 429) {
      dispatchToast({ variant: 'error', title: 'Rate Limit Exceeded', description: await rateLimitText(response) });
      throw new Error(RATE_LIMIT_MESSAGE);
    }
    if (response.status === 401) {
      try {
        await deps.refreshToken();
      } catch (error) {
        console.error('Session refresh for a REST call failed:', error);
        deps.goToSignin();
        throw new Error(AUTH_FAILED_MESSAGE, { cause: error });
      }
      continue;
    }
    return response;
  }
  throw new Error(RETRIES_EXHAUSTED_MESSAGE);
}
