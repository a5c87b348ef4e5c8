import { ApolloClient, HttpLink, InMemoryCache } from '@apollo/client';
import { REFRESH_TOKEN } from '@/js/queries/accounts';
import { config } from '@/utils/startup/config';

let bareClient: ApolloClient | undefined;

// A client of its own, so the refresh never passes through the error policy that called it.
function refreshClient(): ApolloClient {
  bareClient ??= new ApolloClient({
    link: new HttpLink({ uri: config.httpServer, credentials: 'include' }),
    cache: new InMemoryCache(),
  });
  return bareClient;
}

/** Asks the service to renew the session cookies; the answer itself is not needed. */
export async function refreshToken(): Promise<void> {
  try {
    await refreshClient().mutate({ mutation: REFRESH_TOKEN, fetchPolicy: 'no-cache' });
  } catch (error) {
    console.error('Token refresh failed:', error);
    throw error;
  }
}
