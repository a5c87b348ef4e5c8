import type { ReactNode } from 'react';
import { act, renderHook } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { ApolloClient, ApolloLink } from '@apollo/client';
import { ApolloProvider } from '@apollo/client/react';
import { Observable } from 'rxjs';
import { describe, expect, it } from 'vitest';
import { ThemeProvider } from '@/tessera/providers/ThemeProvider';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { useSendInvites } from './use-send-invites';

const team = {
  __typename: 'Team',
  id: 'team1',
  logo: null,
  url: 'alpha',
  name: 'Acme',
  ambientAnswers: null,
  brainMention: null,
  reportsAi: null,
  onboarding: null,
  users: [{ __typename: 'User', id: 'u1' }],
  createdAt: null,
};

const space = {
  __typename: 'Project',
  id: 's1',
  name: 'Alpha',
  isPersonal: false,
  logo: null,
  color: null,
  position: null,
  updated: null,
  unread: 0,
  lastMessage: null,
  createdAt: null,
  users: [{ __typename: 'User', id: 'u1', isAuth: true }],
};

function setup() {
  const sent: Array<{ name: string; variables: Record<string, unknown> }> = [];
  const overlap = { inFlight: 0, most: 0 };
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        sent.push({ name: operation.operationName ?? '', variables: operation.variables });
        // Answers arrive later than the next call could start, to show the calls do not overlap.
        const data =
          operation.operationName === 'AddUserTeam'
            ? { addUserTeam: team }
            : operation.operationName === 'EdiProject'
              ? { ediProject: space }
              : undefined;
        if (operation.operationName === 'GetUsers') {
          observer.next({ data: { getUsers: [] } });
          observer.complete();
          return;
        }
        if (!data) return;
        overlap.inFlight += 1;
        overlap.most = Math.max(overlap.most, overlap.inFlight);
        const timer = setTimeout(() => {
          overlap.inFlight -= 1;
          observer.next({ data });
          observer.complete();
        }, 5);
        return () => clearTimeout(timer);
      }),
  );
  const client = new ApolloClient({ cache: createCache(), link });
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={client}>
      <ThemeProvider>
        <MemoryRouter>{children}</MemoryRouter>
      </ThemeProvider>
    </ApolloProvider>
  );
  const { result } = renderHook(() => useSendInvites(), { wrapper });
  return { sent, result, overlap };
}

describe('useSendInvites', () => {
  it('without a space adds each new address to the team, one after another, and edits no space', async () => {
    const { sent, result, overlap } = setup();
    let ok = false;
    await act(async () => {
      ok = await result.current.sendInvites({ spaceId: null, users: ['u1'], newEmails: ['a@example.org', 'b@example.org'] });
    });
    expect(ok).toBe(true);
    const mutations = sent.filter((op) => op.name === 'AddUserTeam' || op.name === 'EdiProject');
    expect(mutations).toEqual([
      { name: 'AddUserTeam', variables: { email: 'a@example.org' } },
      { name: 'AddUserTeam', variables: { email: 'b@example.org' } },
    ]);
    expect(overlap.most).toBe(1);
  });

  it('with a space sends one edit carrying the members and the new addresses', async () => {
    const { sent, result } = setup();
    await act(async () => {
      await result.current.sendInvites({ spaceId: 's1', users: ['u1', 'u2'], newEmails: ['a@example.org'] });
    });
    expect(sent.filter((op) => op.name === 'AddUserTeam' || op.name === 'EdiProject')).toEqual([
      { name: 'EdiProject', variables: { id: 's1', users: ['u1', 'u2'], newusers: [{ email: 'a@example.org' }] } },
    ]);
    // The new address is a user the team list has not seen: it is asked for again.
    const names = sent.map((op) => op.name);
    expect(names.lastIndexOf('GetUsers')).toBeGreaterThan(names.indexOf('EdiProject'));
  });
});
