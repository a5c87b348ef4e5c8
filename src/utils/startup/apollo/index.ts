import type { ApolloClient } from '@apollo/client';
import { createApolloClient } from '@/utils/apollo/client';
import { isLightweightRoute } from '@/utils/startup/routes';
import { preloadRouteChunk, type RouteChunkLoaders } from './route-chunk';

export { preloadRouteChunk, routeChunkFor, type RouteChunkLoaders } from './route-chunk';
export { createApolloClient } from '@/utils/apollo/client';

/** Loaded only where the dashboard is shown, so sign-in and public pages stay light. */
export async function prefetchInitialData(client: ApolloClient): Promise<boolean> {
  const { prefetchInitialData: prefetch } = await import('./prefetch');
  return prefetch(client);
}

export interface InitializeDataOptions {
  /** The dashboard screens' loaders; when given, the current screen's code loads alongside the data. */
  routeChunks?: RouteChunkLoaders;
}

/**
 * The GraphQL client for `ApolloProvider`. Outside the lightweight routes it also waits
 * for the prefetch's first stage, so the dashboard's first paint already has the
 * user's data; a failed prefetch still yields the client (screens fetch on their own).
 */
export async function initializeData(
  pathname: string = window.location.pathname,
  options: InitializeDataOptions = {},
): Promise<ApolloClient> {
  const { client } = await createApolloClient();
  if (isLightweightRoute(pathname)) return client;
  await Promise.all([
    prefetchInitialData(client),
    options.routeChunks ? preloadRouteChunk(options.routeChunks, pathname) : undefined,
  ]);
  return client;
}
