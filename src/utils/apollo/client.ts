import { ApolloClient } from '@apollo/client';
import type { GraphQLWsLink } from '@apollo/client/link/subscriptions';
import { createCacheWithPersistence } from './cache/create-cache-with-persistence';
import { createApolloLinks, type ApolloLinkOptions } from './links';

export interface CreatedApolloClient {
  client: ApolloClient;
  wsLink: GraphQLWsLink;
}

/**
 * Reconnection handler: the first opening of the socket is the page's own start; every
 * later one follows a gap in which events may have been missed, so active queries are
 * fetched again.
 */
export function refetchOnReconnect(refetch: () => unknown): () => void {
  let openings = 0;
  return () => {
    openings += 1;
    if (openings > 1) refetch();
  };
}

export async function createApolloClient(options: ApolloLinkOptions = {}): Promise<CreatedApolloClient> {
  const cache = await createCacheWithPersistence();
  // The socket can only open once the client exists, but the handler is built first.
  const created: { client?: ApolloClient } = {};
  const onConnected = refetchOnReconnect(() => {
    created.client?.refetchObservableQueries().catch((error: unknown) => {
      console.warn('Refetch after reconnection failed:', error);
    });
  });
  const { enhancedLink, wsLink } = createApolloLinks(onConnected, options);
  const client = new ApolloClient({ link: enhancedLink, cache });
  created.client = client;
  return { client, wsLink };
}
