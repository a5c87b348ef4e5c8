import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { InMemoryCache, gql } from '@apollo/client';
import { ServerError } from '@apollo/client/errors';
import { scriptedClient, type Answer } from '@/test-support/apollo';
import { createErrorLink, type ErrorPolicyDeps } from './error-link';

const GET_USER = gql`
  query GetUser {
    getUser {
      id
    }
  }
`;
const USER_DATA = { getUser: { __typename: 'User', id: 'u1' } };

function setup(answers: Answer[], pathname = '/overview') {
  // The service answers in the order given, whatever is asked.
  const script = [...answers];
  const deps = {
    refreshToken: vi.fn<ErrorPolicyDeps['refreshToken']>().mockResolvedValue(undefined),
    goToSignin: vi.fn(),
    showErrorToast: vi.fn(),
    currentPathname: () => pathname,
  };
  const { client, sent: requests } = scriptedClient(() => script.shift() ?? new Error('script exhausted'), {
    through: [createErrorLink(deps)],
    cache: new InMemoryCache(),
  });
  const run = (query = GET_USER, context?: Record<string, unknown>) =>
    client.query({ query, fetchPolicy: 'network-only', context });
  return { requests, deps, run };
}

const expired = (message = 'jwt expired'): Answer => ({ data: null, errors: [{ message, path: ['getUser'] }] });

describe('expired session', () => {
  it.each(['jwt expired', 'Token expired or invalid', 'Your TOKEN EXPIRED', 'token has expired'])(
    'refreshes once on "%s" and hands the retried data to the caller',
    async (message) => {
      const { requests, deps, run } = setup([expired(message), { data: USER_DATA }]);
      const result = await run();
      expect(result.data).toEqual(USER_DATA);
      expect(deps.refreshToken).toHaveBeenCalledTimes(1);
      expect(requests).toHaveLength(2);
      expect(deps.showErrorToast).not.toHaveBeenCalled();
    },
  );

  it('gives a second expiry to the caller with no second refresh', async () => {
    const { requests, deps, run } = setup([expired(), expired()]);
    await expect(run()).rejects.toThrow('jwt expired');
    expect(deps.refreshToken).toHaveBeenCalledTimes(1);
    expect(requests).toHaveLength(2);
    expect(deps.goToSignin).not.toHaveBeenCalled();
  });

  it('sends the user to sign-in when the refresh token is rejected, and fails the operation', async () => {
    const { requests, deps, run } = setup([expired()]);
    deps.refreshToken.mockRejectedValue(new Error('Invalid refresh token'));
    await expect(run()).rejects.toThrow('Invalid refresh token');
    expect(deps.goToSignin).toHaveBeenCalledTimes(1);
    expect(requests).toHaveLength(1);
  });

  it('fails the operation with the refresh error without leaving the page for other refresh failures', async () => {
    const { deps, run } = setup([expired()]);
    deps.refreshToken.mockRejectedValue(new Error('Failed to fetch'));
    await expect(run()).rejects.toThrow('Failed to fetch');
    expect(deps.goToSignin).not.toHaveBeenCalled();
  });

  it('recognises expiry in the body of an unsuccessful response', async () => {
    const response = new Response('', { status: 401 });
    const networkError = new ServerError('Response not successful: Received status code 401', {
      response,
      bodyText: '{"errors":[{"message":"Token expired or invalid"}]}',
    });
    const { deps, run } = setup([networkError, { data: USER_DATA }]);
    await expect(run()).resolves.toMatchObject({ data: USER_DATA });
    expect(deps.refreshToken).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a GraphQL error', { data: null, errors: [{ message: 'No access token' }] } as Answer],
    ['a network error', new Error('No access token')],
  ])('leaves for sign-in on "No access token" in %s', async (_kind, answer) => {
    const { deps, run } = setup([answer]);
    await expect(run()).rejects.toThrow('No access token');
    expect(deps.goToSignin).toHaveBeenCalledTimes(1);
    expect(deps.refreshToken).not.toHaveBeenCalled();
  });
});

describe('meeting room', () => {
  it.each([
    ['an expired session', expired()],
    ['"No access token" from the network', new Error('No access token')],
  ])('ignores %s: no refresh, navigation or toast', async (_kind, answer) => {
    const { deps, run } = setup([answer], '/meetingroom/65f0c0ffee0000000000abcd');
    await expect(run()).rejects.toThrow();
    expect(deps.refreshToken).not.toHaveBeenCalled();
    expect(deps.goToSignin).not.toHaveBeenCalled();
    expect(deps.showErrorToast).not.toHaveBeenCalled();
  });
});

describe('transient errors', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  const GET_MESSAGES = gql`
    query GetMessages {
      getMessages {
        id
      }
    }
  `;
  const transient = (path: string, message = 'not found'): Answer => ({ data: null, errors: [{ message, path: [path] }] });

  it.each([
    ['getMessages', 'Cannot read'],
    ['lastViewed', 'busy'],
    ['getFolder', 'missing'],
    ['getTask', 'Wrong Task'],
    ['getTask', 'Cannot return null for non-nullable field'],
  ])('retries a %s error ("%s") once after 500 ms without a toast', async (path, message) => {
    const { requests, deps, run } = setup([transient(path, message), { data: { getMessages: [] } }]);
    const result = run(GET_MESSAGES);
    await vi.advanceTimersByTimeAsync(499);
    expect(requests).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    await expect(result).resolves.toMatchObject({ data: { getMessages: [] } });
    expect(requests).toHaveLength(2);
    expect(deps.showErrorToast).not.toHaveBeenCalled();
  });

  it('gives a repeated transient error to the caller, still without a toast', async () => {
    const { requests, deps, run } = setup([transient('getMessages'), transient('getMessages')]);
    const result = run(GET_MESSAGES);
    const settled = expect(result).rejects.toThrow('not found');
    await vi.advanceTimersByTimeAsync(500);
    await settled;
    expect(requests).toHaveLength(2);
    expect(deps.showErrorToast).not.toHaveBeenCalled();
  });
});

describe('other errors', () => {
  it('toast every other message in order and still fail the operation', async () => {
    const { requests, deps, run } = setup([
      {
        data: null,
        errors: [
          { message: 'Task is archived', path: ['getTask'] },
          { message: 'You are not a member', path: ['getUser'] },
        ],
      },
    ]);
    await expect(run()).rejects.toThrow();
    expect(deps.showErrorToast.mock.calls).toEqual([['Task is archived'], ['You are not a member']]);
    expect(requests).toHaveLength(1);
  });

  it('leaves the refusal to a caller that explains it itself, but still renews an expired session', async () => {
    const own = { ownErrorMessages: true };
    const refused = setup([{ data: null, errors: [{ message: 'Link used', path: ['verifyAccount'] }] }]);
    await expect(refused.run(GET_USER, own)).rejects.toThrow('Link used');
    expect(refused.deps.showErrorToast).not.toHaveBeenCalled();

    const renewed = setup([expired(), { data: USER_DATA }]);
    expect((await renewed.run(GET_USER, own)).data).toEqual(USER_DATA);
    expect(renewed.deps.refreshToken).toHaveBeenCalledTimes(1);
  });

  it('leaves plain network failures to the caller', async () => {
    const { deps, run } = setup([new Error('Failed to fetch')]);
    await expect(run()).rejects.toThrow('Failed to fetch');
    expect(deps.showErrorToast).not.toHaveBeenCalled();
    expect(deps.refreshToken).not.toHaveBeenCalled();
  });
});
