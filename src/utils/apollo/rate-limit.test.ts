import { beforeEach, describe, expect, it, vi } from 'vitest';
import { handleRateLimitRetry, type RateLimitDeps } from './rate-limit';

const toasts: unknown[] = [];
const onToast = (event: Event) => toasts.push((event as CustomEvent).detail);
window.addEventListener('showToast', onToast);

function deps() {
  return {
    refreshToken: vi.fn<RateLimitDeps['refreshToken']>().mockResolvedValue(undefined),
    goToSignin: vi.fn<RateLimitDeps['goToSignin']>(),
    sleep: vi.fn<RateLimitDeps['sleep']>().mockResolvedValue(undefined),
  };
}

const json = (status: number, body: unknown) =>
  new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

beforeEach(() => {
  toasts.length = 0;
});

describe('handleRateLimitRetry', () => {
  it.each([
    ['the service text', json(429, { details: { message: 'Daily AI limit reached' } }), 'Daily AI limit reached'],
    ['the default text', json(429, {}), 'Rate limit exceeded. Please try again later.'],
    ['the unreadable-body text', new Response('<html>', { status: 429 }), 'Too many requests. Please try again later.'],
  ])('on 429 makes one request and shows one toast with %s', async (_label, response, description) => {
    const fetchFn = vi.fn().mockResolvedValue(response);
    await expect(handleRateLimitRetry(fetchFn, 3, 1000, deps())).rejects.toThrow('Rate limit exceeded. Please try again later.');
    expect(fetchFn).toHaveBeenCalledTimes(1);
    expect(toasts).toEqual([{ variant: 'error', title: 'Rate Limit Exceeded', description }]);
  });

  it('refreshes the session on 401 and tries again', async () => {
    const d = deps();
    const ok = new Response('stream', { status: 200 });
    const fetchFn = vi
      .fn()
      .mockResolvedValueOnce(new Response('', { status: 401 }))
      .mockResolvedValueOnce(ok);
    await expect(handleRateLimitRetry(fetchFn, 3, 1000, d)).resolves.toBe(ok);
    expect(d.refreshToken).toHaveBeenCalledTimes(1);
  });

  it('leaves for sign-in when the refresh fails', async () => {
    const d = deps();
    d.refreshToken.mockRejectedValue(new Error('Invalid refresh token'));
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const fetchFn = vi.fn().mockResolvedValue(new Response('', { status: 401 }));
    await expect(handleRateLimitRetry(fetchFn, 3, 1000, d)).rejects.toThrow('Authentication failed. Please sign in again.');
    expect(d.goToSignin).toHaveBeenCalledTimes(1);
    expect(fetchFn).toHaveBeenCalledTimes(1);
  });

  it('gives up when every attempt ends in a refresh', async () => {
    const fetchFn = vi.fn().mockImplementation(async () => new Response('', { status: 401 }));
    await expect(handleRateLimitRetry(fetchFn, 3, 1000, deps())).rejects.toThrow('Request failed after retries');
    expect(fetchFn).toHaveBeenCalledTimes(4);
  });

  it('retries network failures with doubling waits, then fails with the last error', async () => {
    const d = deps();
    const fetchFn = vi.fn().mockRejectedValue(new TypeError('Failed to fetch'));
    await expect(handleRateLimitRetry(fetchFn, 3, 1000, d)).rejects.toThrow('Failed to fetch');
    expect(fetchFn).toHaveBeenCalledTimes(4);
    expect(d.sleep.mock.calls).toEqual([[1000], [2000], [4000]]);
  });

  it('returns other answers unchanged', async () => {
    const response = json(500, { error: 'down' });
    await expect(handleRateLimitRetry(() => Promise.resolve(response), 3, 1000, deps())).resolves.toBe(response);
  });
});
