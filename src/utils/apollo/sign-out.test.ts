import { describe, expect, it, vi } from 'vitest';
import { InMemoryCache, gql } from '@apollo/client';
import { scriptedClient } from '@/test-support/apollo';
import { signOut, type SignOutSteps } from './sign-out';

const GET_USER = gql`
  query GetUser {
    getUser {
      id
    }
  }
`;

function scenario(overrides: Partial<SignOutSteps> = {}) {
  const order: string[] = [];
  const { client, sent } = scriptedClient(
    { GetUser: { data: { getUser: { __typename: 'User', id: 'u1' } } } },
    { cache: new InMemoryCache() },
  );
  const steps: SignOutSteps = {
    track: (event) => order.push(`track:${event}`),
    resetAnalyticsIdentity: () => order.push('reset-identity'),
    clearStore: async () => {
      order.push('clear-store');
      await client.clearStore();
    },
    logout: async () => order.push('logout'),
    isLocalhost: () => true,
    navigateInApp: (path) => order.push(`navigate:${path}`),
    loadPage: (url) => order.push(`load:${url}`),
    publicSite: 'https://brisklane.com/',
    ...overrides,
  };
  return { client, steps, order, requests: () => sent.length };
}

describe('sign-out', () => {
  it('reports, clears the cache without refetching, ends the session, then goes to sign-in', async () => {
    const { client, steps, order, requests } = scenario();
    const watched = client.watchQuery({ query: GET_USER });
    const subscription = watched.subscribe(() => {});
    await vi.waitFor(() => expect(client.cache.extract()).toHaveProperty(['User:u1']));

    await signOut(steps);
    subscription.unsubscribe();
    expect(order).toEqual(['track:auth_logout', 'reset-identity', 'clear-store', 'logout', 'navigate:/signin']);
    expect(client.cache.extract()).toEqual({});
    expect(requests()).toBe(1);
  });

  it('loads the public website outside non-production origins', async () => {
    const { steps, order } = scenario({ isLocalhost: () => false });
    await signOut(steps);
    expect(order.at(-1)).toBe('load:https://brisklane.com/');
  });

  it('stays and says so when the service does not end the session', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const toast = vi.fn();
    window.addEventListener('showToast', toast);
    const { steps, order } = scenario({ logout: () => Promise.reject(new Error('Failed to fetch')) });
    await expect(signOut(steps)).rejects.toThrow('Failed to fetch');
    window.removeEventListener('showToast', toast);
    expect(order.some((step) => step.startsWith('navigate') || step.startsWith('load'))).toBe(false);
    expect(toast).toHaveBeenCalledTimes(1);
  });
});
