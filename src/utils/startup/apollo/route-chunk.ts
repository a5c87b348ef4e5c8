import { analyzeRoute } from './route-analysis';

export type ChunkLoader = () => Promise<unknown>;

/** Loaders of the dashboard's screens, from the route table's lazy imports. */
export interface RouteChunkLoaders {
  chats: ChunkLoader;
  tasks: ChunkLoader;
  docs: ChunkLoader;
  files: ChunkLoader;
  meets: ChunkLoader;
  profile: ChunkLoader;
  home: ChunkLoader;
}

const CATEGORY_SCREENS = ['tasks', 'docs', 'files', 'meets', 'profile'] as const;

export function routeChunkFor(pathname: string): keyof RouteChunkLoaders {
  if (pathname.startsWith('/chats')) return 'chats';
  const { category } = analyzeRoute(pathname);
  return CATEGORY_SCREENS.find((screen) => screen === category) ?? 'home';
}

/** Loads the current screen's code while the prefetch runs; a failure is left to the screen's own loader. */
export async function preloadRouteChunk(loaders: RouteChunkLoaders, pathname: string = window.location.pathname): Promise<void> {
  try {
    await loaders[routeChunkFor(pathname)]();
  } catch {
    // The lazy screen retries on its own when it mounts.
  }
}
