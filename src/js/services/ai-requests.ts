import { config } from '@/utils/startup/config';
import { handleRateLimitRetry } from '@/utils/apollo/rate-limit';

function postJson(path: string, body: unknown): Promise<Response> {
  return handleRateLimitRetry(() =>
    fetch(`${config.httpServer}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      credentials: 'include',
      body: JSON.stringify(body),
    }),
  );
}

/** The streamed answer of the assistant; the caller reads the body. */
export const fetchAI = (body: unknown): Promise<Response> => postJson('api/ai-request', body);
export const fetchAI2 = (body: unknown): Promise<Response> => postJson('api/ai-request-2', body);
export const fetchBrain = (body: unknown): Promise<Response> => postJson('api/brain', body);
