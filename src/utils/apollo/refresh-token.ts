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

let inFlight: Promise<void> | undefined;

async function renew(): Promise<void> {
  try {
    await refreshClient().mutate({ mutation: REFRESH_TOKEN, fetchPolicy: 'no-cache' });
  } catch (error) {
    console.error('Token refresh failed:', error);
    throw error;
  }
}

/**
 * Asks the service to renew the session cookies; the answer itself is not needed. The
 * service rotates the refresh token on each use, so operations that meet an expired token
 * together share one renewal instead of racing with the same, soon spent, refresh token.
 */
export function refreshToken(): Promise<void> {
  inFlight ??= renew().finally(() => {
    inFlight = undefined;
  });
  return inFlight;
}
