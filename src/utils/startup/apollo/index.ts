import type { ApolloClient } from '@apollo/client';
import type { GraphQLWsLink } from '@apollo/client/link/subscriptions';
import { createApolloClient } from '@/utils/apollo/client';
import { isLightweightRoute } from './route-analysis';

export { preloadRouteChunk, routeChunkFor, type RouteChunkLoaders } from './route-chunk';
export { isLightweightRoute } from './route-analysis';
export { createApolloClient } from '@/utils/apollo/client';

export interface InitializedData {
  client: ApolloClient;
  wsLink: GraphQLWsLink;
  /** Whether the critical data was requested; undefined on routes that need none. */
  prefetched?: boolean;
}

/** Loaded only where the dashboard is shown, so sign-in and public pages stay light. */
export async function prefetchInitialData(client: ApolloClient): Promise<boolean> {
  const { prefetchInitialData: prefetch } = await import('./prefetch');
  return prefetch(client);
}

/**
 * The GraphQL client for `ApolloProvider`. On routes that show the dashboard it also
 * waits for the first prefetch stage, so the first paint already has the user's data.
 */
export async function initializeData(pathname: string = window.location.pathname): Promise<InitializedData> {
  const { client, wsLink } = await createApolloClient();
  if (isLightweightRoute(pathname)) return { client, wsLink };
  return { client, wsLink, prefetched: await prefetchInitialData(client) };
}
