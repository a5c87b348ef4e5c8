import { act } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { scriptedClient, type Answer } from '@/test-support/apollo';
import { spaceRecord, teamRecord } from '@/test-support/records';
import { renderHookWithProviders } from '@/test-support/render';
import { useSendInvites } from './use-send-invites';

function setup() {
  const overlap = { inFlight: 0, most: 0 };
  // Answers arrive later than the next call could start, to show the calls do not overlap.
  const later = async (answer: Answer) => {
    overlap.inFlight += 1;
    overlap.most = Math.max(overlap.most, overlap.inFlight);
    await new Promise((resolve) => setTimeout(resolve, 5));
    overlap.inFlight -= 1;
    return answer;
  };
  const { client, sent } = scriptedClient({
    GetUsers: { data: { getUsers: [] } },
    AddUserTeam: () => later({ data: { addUserTeam: teamRecord('team1', 'u1') } }),
    EdiProject: () => later({ data: { ediProject: spaceRecord('s1', 'u1') } }),
  });
  const { result } = renderHookWithProviders(() => useSendInvites(), { client, theme: true });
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
