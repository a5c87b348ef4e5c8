import { readdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { expect } from 'vitest';
import type { Page } from 'playwright-core';
import type { RunningServer } from './server';

// Accounts, sign-in, mail and GraphQL calls as the browser tests make them against the service.

export const PASSWORD = 'correct-horse-9';

let counter = 0;
/** An address no other account of this run has, e.g. ann1765771200000-3@example.com. */
export const freshAddress = (who = 'user') => `${who}${Date.now()}-${++counter}@example.com`;

export type GraphqlAnswer = { data?: Record<string, unknown>; errors?: Array<{ message: string }> };

/** One operation sent to the service directly, without a session or with a session's token. */
export async function graphql(
  server: RunningServer,
  query: string,
  variables: Record<string, unknown>,
  token?: string,
): Promise<GraphqlAnswer> {
  const response = await fetch(`${server.url}/graphql`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify({ query, variables }),
  });
  return (await response.json()) as GraphqlAnswer;
}

/** Runs an operation as the signed-in user of the page, with its session cookies; errors throw. */
export async function gql<T = Record<string, unknown>>(
  page: Page,
  query: string,
  variables: Record<string, unknown> = {},
): Promise<T> {
  const result = await page.evaluate(
    async ({ query, variables }) => {
      const response = await fetch('/graphql', {
        method: 'POST',
        credentials: 'include',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify({ query, variables }),
      });
      return (await response.json()) as { data?: unknown; errors?: { message: string }[] };
    },
    { query, variables },
  );
  if (result.errors?.length) throw new Error(result.errors.map((error) => error.message).join('; '));
  return result.data as T;
}

export interface NewAccount {
  firstname: string;
  lastname?: string;
  /** The address's first part; the first name in lower case unless given. */
  who?: string;
  /**
   * Whether the first visit still lies ahead: the welcome dialog and the getting-started
   * checklist then open over the workspace. Otherwise the account has been through them.
   */
  firstRun?: boolean;
}

/**
 * An account made through the service directly (password PASSWORD), its address confirmed with
 * the mailed link as its owner would; its address.
 */
export async function registeredAccount(server: RunningServer, account: NewAccount): Promise<string> {
  const email = freshAddress(account.who ?? account.firstname.toLowerCase());
  const result = await graphql(
    server,
    'mutation ($email: String, $password: String, $firstname: String, $lastname: String) { setUserBasic(firstname: $firstname, lastname: $lastname, email: $email, password: $password) { token } }',
    { email, password: PASSWORD, firstname: account.firstname, lastname: account.lastname ?? 'Test' },
  );
  expect(result.errors).toBeUndefined();
  const token = await confirmAddress(server, email);
  if (!account.firstRun) await finishFirstRun(server, token);
  return email;
}

/** What the welcome dialog and the checklist store once a person has closed them. */
async function finishFirstRun(server: RunningServer, token: string) {
  const me = await graphql(server, '{ getUser { id } getTeam { id } }', {}, token);
  expect(me.errors).toBeUndefined();
  const { getUser, getTeam } = me.data as { getUser: { id: string }; getTeam: { id: string } };
  const done = await graphql(
    server,
    'mutation ($team: ID!, $user: ID!) { configureWorkspace(team: $team, onboarding: { initialModal: true }) { id } ediUser(id: $user, onboardingChecklist: { dismissed: true }) { id } }',
    { team: getTeam.id, user: getUser.id },
    token,
  );
  expect(done.errors).toBeUndefined();
}

/** Follows the verification link mailed to `email`, as the address's owner would; the session's token. */
export async function confirmAddress(server: RunningServer, email: string): Promise<string> {
  const link = await mailedLink(server, email, /https?:\/\/\S+\/signup\/verify\?\S+/, `verification mail to ${email}`);
  const params = new URL(link, server.url).searchParams;
  const result = await graphql(
    server,
    'query ($email: String!, $token: String!) { verifyAccount(email: $email, token: $token) { token } }',
    { email: params.get('email'), token: params.get('token') },
  );
  expect(result.errors).toBeUndefined();
  return (result.data as { verifyAccount: { token: string } }).verifyAccount.token;
}

/** Fills and sends the sign-in form, without waiting for its outcome. */
export async function submitSignIn(page: Page, server: RunningServer, email: string, password = PASSWORD) {
  await page.goto(`${server.url}/signin`);
  await page.getByPlaceholder('Enter your email').fill(email);
  await page.getByPlaceholder('Enter your password').fill(password);
  await page.getByRole('button', { name: 'Sign In' }).click();
}

/** Signs in through the form and waits for the workspace. */
export async function signIn(page: Page, server: RunningServer, email: string) {
  await submitSignIn(page, server, email);
  await page.getByTestId('dashboard-layout').waitFor({ timeout: 20_000 });
}

/**
 * The newest link in the service's outbox that matches `pattern` in a mail to `email`, as a
 * path with its query; `missing` says what was awaited when none comes within ten seconds.
 */
export async function mailedLink(server: RunningServer, email: string, pattern: RegExp, missing: string): Promise<string> {
  const outbox = join(server.dataDir, 'outbox');
  const deadline = Date.now() + 10_000;
  while (Date.now() < deadline) {
    const files = (await readdir(outbox).catch(() => [] as string[])).sort().reverse();
    for (const file of files) {
      const text = await readFile(join(outbox, file), 'utf8');
      const match = text.includes(email) ? pattern.exec(text) : null;
      if (match) {
        const url = new URL(match[0]);
        return url.pathname + url.search;
      }
    }
    await new Promise((r) => setTimeout(r, 200));
  }
  throw new Error(`No ${missing} in ${outbox}`);
}
