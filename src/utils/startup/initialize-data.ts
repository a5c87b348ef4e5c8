import type { ApolloClient } from '@apollo/client';

/**
 * Start-up's data step: creates the GraphQL client and, on routes that need it, the
 * initial prefetch; resolves with the client (null while no client is wired). The data
 * layer's `initializeData` in `@/utils/startup/apollo` replaces this body.
 */
export async function initializeData(_pathname: string): Promise<ApolloClient | null> {
  return null;
}
