import { createClient, type Client } from 'graphql-ws';
import { attachRecoveryListeners, waitBeforeRetry } from './ws-backoff';
import { hasWsAccessToken, wsConnectionParams } from './session-cookies';

export const WS_KEEP_ALIVE_MS = 10_000;

function logConnection(event: string): void {
  console.log(`${new Date().toLocaleString()} WebSocket ${event}`);
}

export interface WsClientOptions {
  url: string;
  onConnected: () => void;
  webSocketImpl?: unknown;
}

/**
 * The one GraphQL WebSocket of the page: opened by the first subscription, pinged every
 * 10 s, and reopened for as long as the session's socket token exists.
 */
export function createWsClient({ url, onConnected, webSocketImpl }: WsClientOptions): Client {
  attachRecoveryListeners();
  return createClient({
    url,
    lazy: true,
    keepAlive: WS_KEEP_ALIVE_MS,
    connectionParams: wsConnectionParams,
    retryAttempts: Infinity,
    shouldRetry: hasWsAccessToken,
    retryWait: (retries) => waitBeforeRetry(retries),
    webSocketImpl,
    on: {
      connecting: () => logConnection('Connecting'),
      opened: () => {
        logConnection('Opened');
        onConnected();
      },
      closed: () => logConnection('Closed'),
      error: () => logConnection('Error'),
    },
  });
}
