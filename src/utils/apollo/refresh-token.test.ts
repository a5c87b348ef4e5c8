import { afterEach, describe, expect, it, vi } from 'vitest';
import { refreshToken } from './refresh-token';

const answer = () =>
  new Response(JSON.stringify({ data: { refreshToken: { __typename: 'Token', token: 't' } } }), {
    headers: { 'Content-Type': 'application/json' },
  });

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('refreshToken', () => {
  it('shares one request among callers that ask together, and asks again once it settled', async () => {
    const fetchMock = vi.fn(async () => answer());
    vi.stubGlobal('fetch', fetchMock);
    await Promise.all([refreshToken(), refreshToken(), refreshToken()]);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    await refreshToken();
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });

  it('hands a failure to every waiting caller and lets the next call try afresh', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const fetchMock = vi.fn(async () => {
      throw new Error('offline');
    });
    vi.stubGlobal('fetch', fetchMock);
    const results = await Promise.allSettled([refreshToken(), refreshToken()]);
    expect(results.map((r) => r.status)).toEqual(['rejected', 'rejected']);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    vi.stubGlobal(
      'fetch',
      vi.fn(async () => answer()),
    );
    await expect(refreshToken()).resolves.toBeUndefined();
  });
});
