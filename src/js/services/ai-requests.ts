import { config } from '@/utils/startup/config';
import { handleRateLimitRetry } from '@/utils/apollo/rate-limit';

function postJson(path: string, body: unknown, signal?: AbortSignal): Promise<Response> {
  return handleRateLimitRetry(() =>
    fetch(`${config.httpServer}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      credentials: 'include',
      body: JSON.stringify(body),
      signal,
    }),
  );
}

/**
 * The writing tool's streamed answer; the caller reads the body. Aborting `signal` hangs up, so
 * the service stops asking its provider and the user's place for the next answer is free.
 */
export const fetchAI = (body: unknown, signal?: AbortSignal): Promise<Response> => postJson('api/ai-request', body, signal);
export const fetchAI2 = (body: unknown): Promise<Response> => postJson('api/ai-request-2', body);
export const fetchBrain = (body: unknown): Promise<Response> => postJson('api/brain', body);
