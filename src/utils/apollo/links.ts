import { ApolloLink, HttpLink } from '@apollo/client';
import { GraphQLWsLink } from '@apollo/client/link/subscriptions';
import { getMainDefinition } from '@apollo/client/utilities';
import { Kind, OperationTypeNode } from 'graphql';
import { config } from '@/utils/startup/config';
import { createErrorLink, type ErrorPolicyDeps } from './error-link';
import { currentPathname, goToSignin } from './navigation';
import { refreshToken } from './refresh-token';
import { showServiceErrorToast } from './toasts';
import { createWsClient } from './ws-client';

export const defaultErrorPolicyDeps: ErrorPolicyDeps = {
  refreshToken,
  goToSignin,
  showErrorToast: showServiceErrorToast,
  currentPathname,
};

export interface ApolloLinks {
  enhancedLink: ApolloLink;
  wsLink: GraphQLWsLink;
}

export interface ApolloLinkOptions {
  httpLink?: ApolloLink;
  wsLink?: GraphQLWsLink;
  errorPolicy?: ErrorPolicyDeps;
}

function isSubscription(operation: ApolloLink.Operation): boolean {
  const definition = getMainDefinition(operation.query);
  return definition.kind === Kind.OPERATION_DEFINITION && definition.operation === OperationTypeNode.SUBSCRIPTION;
}

/**
 * Error policy first, then subscriptions to the WebSocket and everything else to HTTP.
 * Neither path adds a token header: the session travels in the service's cookies.
 */
export function createApolloLinks(onConnected: () => void, options: ApolloLinkOptions = {}): ApolloLinks {
  const httpLink = options.httpLink ?? new HttpLink({ uri: config.httpServer, credentials: 'include' });
  const wsLink = options.wsLink ?? new GraphQLWsLink(createWsClient({ url: config.wsServer, onConnected }));
  // Kept as its own step so per-connection headers have one place to go.
  const headerLink = new ApolloLink((operation, forward) => forward(operation));
  const transport = ApolloLink.split(isSubscription, headerLink.concat(wsLink), httpLink);
  const enhancedLink = ApolloLink.from([createErrorLink(options.errorPolicy ?? defaultErrorPolicyDeps), transport]);
  return { enhancedLink, wsLink };
}
