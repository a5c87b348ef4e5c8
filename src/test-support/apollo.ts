import { ApolloClient, ApolloLink, type ApolloCache } from '@apollo/client';
import { Observable } from 'rxjs';
import { createCache } from '@/utils/apollo/cache/create-cache';

/**
 * What the scripted service answers to one operation: a GraphQL result, an Error (the transport
 * fails), or 'never' (the request stays open, as with a service that does not answer).
 */
export type Answer =
  { data?: Record<string, unknown> | null; errors?: Array<{ message: string; path?: Array<string | number> }> } | Error | 'never';

/** Works out the answer from what was sent; a promise lets the answer arrive later. */
export type Responder = (variables: Record<string, unknown>, operation: ApolloLink.Operation) => Answer | Promise<Answer>;

/**
 * Answers by operation name, fixed or worked out per request; a name the script leaves out is
 * never answered. A single responder answers every operation instead.
 */
export type Script = Record<string, Answer | Responder> | Responder;

/** One operation as it left the client. */
export interface SentOperation {
  name: string;
  variables: Record<string, unknown>;
}

export interface ScriptedLink {
  link: ApolloLink;
  /** Every operation sent so far, oldest first. */
  sent: SentOperation[];
  names(): string[];
}

function answerFor(script: Script, operation: ApolloLink.Operation): Answer | Promise<Answer> {
  if (typeof script === 'function') return script(operation.variables, operation);
  const entry = script[operation.operationName ?? ''];
  if (entry === undefined) return 'never';
  return typeof entry === 'function' ? entry(operation.variables, operation) : entry;
}

/**
 * A terminating link that plays the service from a script and records what reaches it. Answers
 * come in a later microtask, never during the call that sent the operation, as from a network.
 */
export function scriptedLink(script: Script = {}): ScriptedLink {
  const sent: SentOperation[] = [];
  const link = new ApolloLink(
    (operation) =>
      new Observable<ApolloLink.Result>((observer) => {
        sent.push({ name: operation.operationName ?? '', variables: { ...operation.variables } });
        let open = true;
        void Promise.resolve()
          .then(() => answerFor(script, operation))
          .then(
            (answer) => {
              if (!open || answer === 'never') return;
              if (answer instanceof Error) observer.error(answer);
              else {
                observer.next(answer as ApolloLink.Result);
                observer.complete();
              }
            },
            (error: unknown) => open && observer.error(error),
          );
        return () => {
          open = false;
        };
      }),
  );
  return { link, sent, names: () => sent.map((operation) => operation.name) };
}

export interface ScriptedClientOptions {
  /** The client's own normalised cache unless a test needs a plain one. */
  cache?: ApolloCache;
  /** Links under test, placed in front of the scripted service. */
  through?: ApolloLink[];
}

export interface ScriptedClient extends ScriptedLink {
  client: ApolloClient;
}

/** An Apollo client whose service is a script; see `scriptedLink`. */
export function scriptedClient(script: Script = {}, options: ScriptedClientOptions = {}): ScriptedClient {
  const scripted = scriptedLink(script);
  const link = options.through ? ApolloLink.from([...options.through, scripted.link]) : scripted.link;
  return { ...scripted, client: new ApolloClient({ cache: options.cache ?? createCache(), link }) };
}
