import { describe, expect, it, vi } from 'vitest';
import { ApolloClient, InMemoryCache, gql } from '@apollo/client';
import { GraphQLWsLink } from '@apollo/client/link/subscriptions';
import type { Client } from 'graphql-ws';
import { scriptedLink } from '@/test-support/apollo';
import { createApolloLinks, defaultErrorPolicyDeps } from './links';

function transports() {
  const http = scriptedLink(() => ({ data: null, errors: [{ message: 'Space is archived', path: ['getProject'] }] }));
  const wsPayloads: unknown[] = [];
  const fakeWsClient = {
    subscribe: (payload: unknown, sink: { next: (value: unknown) => void; complete: () => void }) => {
      wsPayloads.push(payload);
      sink.next({ data: { subUser: { __typename: 'User', id: 'u1' } } });
      sink.complete();
      return () => {};
    },
  } as unknown as Client;
  return { httpLink: http.link, httpOperations: http.names, wsLink: new GraphQLWsLink(fakeWsClient), wsPayloads };
}

describe('link chain', () => {
  it('sends subscriptions over the WebSocket and everything else over HTTP', async () => {
    const { httpLink, httpOperations, wsLink, wsPayloads } = transports();
    const { enhancedLink } = createApolloLinks(() => {}, { httpLink, wsLink, errorPolicy: { ...defaultErrorPolicyDeps } });
    const client = new ApolloClient({ link: enhancedLink, cache: new InMemoryCache() });

    const events: unknown[] = [];
    await new Promise<void>((resolve) => {
      client
        .subscribe({
          query: gql`
            subscription SubUser {
              subUser {
                id
              }
            }
          `,
        })
        .subscribe({ next: (value) => events.push(value.data), complete: resolve });
    });
    expect(wsPayloads).toHaveLength(1);
    expect(events).toEqual([{ subUser: { __typename: 'User', id: 'u1' } }]);
    expect(httpOperations()).toEqual([]);

    const toast = vi.fn();
    window.addEventListener('showToast', toast);
    await expect(
      client.query({
        query: gql`
          query GetProject {
            getProject {
              id
            }
          }
        `,
      }),
    ).rejects.toThrow('Space is archived');
    window.removeEventListener('showToast', toast);
    expect(httpOperations()).toEqual(['GetProject']);
    expect(toast.mock.calls[0][0].detail).toMatchObject({ variant: 'info', title: '', description: 'Space is archived' });
  });
});
