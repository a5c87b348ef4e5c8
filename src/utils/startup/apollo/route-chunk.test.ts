import { describe, expect, it, vi } from 'vitest';
import { preloadRouteChunk, routeChunkFor, type RouteChunkLoaders } from './route-chunk';

const SPACE = '65f0c0ffee00000000000001';

describe('route chunk preload', () => {
  it.each([
    ['/chats/abc', 'chats'],
    [`/${SPACE}/tasks`, 'tasks'],
    [`/${SPACE}/docs/folder/d/doc`, 'docs'],
    [`/${SPACE}/files`, 'files'],
    [`/${SPACE}/meets`, 'meets'],
    [`/${SPACE}/profile`, 'profile'],
    [`/${SPACE}`, 'home'],
    ['/overview/tasks', 'home'],
  ])('%s loads the %s screen', (pathname, screen) => {
    expect(routeChunkFor(pathname)).toBe(screen);
  });

  it('settles even when the screen fails to load', async () => {
    const failing = vi.fn().mockRejectedValue(new Error('Failed to fetch dynamically imported module'));
    const loaders = { home: failing } as unknown as RouteChunkLoaders;
    await expect(preloadRouteChunk(loaders, '/overview')).resolves.toBeUndefined();
    expect(failing).toHaveBeenCalledTimes(1);
  });
});
