import { Observable } from 'rxjs';
import { CombinedGraphQLErrors, ServerError } from '@apollo/client/errors';
import type { ErrorLike } from '@apollo/client';
import type { ApolloLink } from '@apollo/client/link';
import { ErrorLink } from '@apollo/client/link/error';
import { INVALID_REFRESH_TOKEN, NO_ACCESS_TOKEN, isMeetingRoom, isTokenExpiredMessage, isTransientError } from './error-messages';

export const TRANSIENT_RETRY_DELAY_MS = 500;

export interface ErrorPolicyDeps {
  refreshToken: () => Promise<unknown>;
  /** Loads the sign-in page anew, ending the session in this page. */
  goToSignin: () => void;
  showErrorToast: (message: string) => void;
  currentPathname: () => string;
}

/** Flags on one execution of one operation; never shared between operations. */
export interface ErrorPolicyContext {
  didRefresh?: boolean;
  didRetryOnce?: boolean;
  /**
   * Set by the caller when its screen explains the service's refusals itself (a used
   * verification link); a toast with the raw text would only repeat it less clearly.
   */
  ownErrorMessages?: boolean;
}

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** A network error's text, including the body of an unsuccessful response. */
function networkErrorText(error: ErrorLike): string {
  return ServerError.is(error) ? `${error.message}\n${error.bodyText}` : error.message;
}

function refreshThenRetry(
  operation: ApolloLink.Operation,
  forward: ApolloLink.ForwardFunction,
  deps: ErrorPolicyDeps,
): Observable<ApolloLink.Result> | undefined {
  if ((operation.getContext() as ErrorPolicyContext).didRefresh) return undefined;
  operation.setContext({ didRefresh: true });
  return new Observable<ApolloLink.Result>((observer) => {
    let retry: { unsubscribe: () => void } | undefined;
    let cancelled = false;
    deps.refreshToken().then(
      () => {
        if (!cancelled) retry = forward(operation).subscribe(observer);
      },
      (error: unknown) => {
        if (messageOf(error).includes(INVALID_REFRESH_TOKEN)) deps.goToSignin();
        if (!cancelled) observer.error(error);
      },
    );
    return () => {
      cancelled = true;
      retry?.unsubscribe();
    };
  });
}

function retryAfterDelay(
  operation: ApolloLink.Operation,
  forward: ApolloLink.ForwardFunction,
): Observable<ApolloLink.Result> | undefined {
  if ((operation.getContext() as ErrorPolicyContext).didRetryOnce) return undefined;
  operation.setContext({ didRetryOnce: true });
  return new Observable<ApolloLink.Result>((observer) => {
    let retry: { unsubscribe: () => void } | undefined;
    const timer = setTimeout(() => {
      retry = forward(operation).subscribe(observer);
    }, TRANSIENT_RETRY_DELAY_MS);
    return () => {
      clearTimeout(timer);
      retry?.unsubscribe();
    };
  });
}

/**
 * The transport's error policy: an expired session is refreshed once and the operation
 * sent again; a few known transient errors are retried once; every other GraphQL error
 * becomes an information toast and still reaches the caller. A retried operation's
 * answer goes straight to the caller, so a second expiry or a repeated transient error
 * arrives there unchanged.
 */
export function createErrorLink(deps: ErrorPolicyDeps): ErrorLink {
  return new ErrorLink(({ error, operation, forward }) => {
    const inMeetingRoom = isMeetingRoom(deps.currentPathname());
    const { ownErrorMessages } = operation.getContext() as ErrorPolicyContext;

    if (CombinedGraphQLErrors.is(error)) {
      for (const graphQLError of error.errors) {
        const message = graphQLError.message ?? '';
        const expired = isTokenExpiredMessage(message);
        if (inMeetingRoom && expired) continue;
        if (message.includes(NO_ACCESS_TOKEN)) {
          deps.goToSignin();
          return;
        }
        if (expired) return refreshThenRetry(operation, forward, deps);
        if (isTransientError(graphQLError)) return retryAfterDelay(operation, forward);
        if (!ownErrorMessages) deps.showErrorToast(message);
      }
      return;
    }

    if (inMeetingRoom) return;
    const text = networkErrorText(error);
    if (text.includes(NO_ACCESS_TOKEN)) {
      deps.goToSignin();
      return;
    }
    if (isTokenExpiredMessage(text)) return refreshThenRetry(operation, forward, deps);
    return;
  });
}
