import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { config } from '@/utils/startup/config';
import { initializeData } from './index';

interface Posted {
  url: string;
  credentials?: RequestCredentials;
  operationName: string;
}

function stubService() {
  const posted: Posted[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (url: string, init: RequestInit) => {
      const body = JSON.parse(String(init.body)) as { operationName: string };
      posted.push({ url, credentials: init.credentials, operationName: body.operationName });
      return new Response(JSON.stringify({ data: null, errors: [{ message: 'unavailable' }] }), {
        status: 200,
        headers: { 'Content-Type': 'application/json' },
      });
    }),
  );
  return posted;
}

beforeEach(() => {
  document.cookie = `user=${encodeURIComponent(JSON.stringify({ id: 'u1' }))}; path=/`;
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.unstubAllGlobals();
  document.cookie = 'user=; path=/; expires=Thu, 01 Jan 1970 00:00:00 GMT';
});

describe('initializeData', () => {
  it('gives the client at once on the sign-in page, without asking the service', async () => {
    const posted = stubService();
    const client = await initializeData('/signin');
    expect(client.cache).toBeDefined();
    expect(posted).toEqual([]);
  });

  it('waits for the first prefetch stage on the dashboard, over HTTP with cookies', async () => {
    const posted = stubService();
    const loaders = { home: vi.fn().mockResolvedValue({}) };
    await initializeData('/overview', { routeChunks: loaders as never });
    expect(posted.map((request) => request.operationName)).toEqual(
      expect.arrayContaining(['GetUser', 'GetTeam', 'GetProjects', 'GetUsers', 'GetPrivats', 'GetTasksChat']),
    );
    expect(posted.every((request) => request.url === config.httpServer && request.credentials === 'include')).toBe(true);
    expect(loaders.home).toHaveBeenCalledTimes(1);
  });
});
