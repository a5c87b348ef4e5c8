import type { Browser, Page } from 'playwright-core';
import type { RunningBrowser } from './browser';
import { gql, registeredAccount, signIn } from './accounts';
import type { RunningServer } from './server';

export interface Colleagues {
  first: Page;
  second: Page;
  secondId: string;
}

/**
 * Two newly registered people of one team, each signed in on a page of their own: the second
 * joins the first one's team and works in it.
 */
export async function colleagues(
  server: RunningServer,
  browser: RunningBrowser,
  names: [string, string],
  pageOptions: Parameters<Browser['newContext']>[0] = {},
): Promise<Colleagues> {
  const firstEmail = await registeredAccount(server, { firstname: names[0] });
  const secondEmail = await registeredAccount(server, { firstname: names[1] });
  const first = await browser.newPage(pageOptions);
  const second = await browser.newPage(pageOptions);
  await signIn(first, server, firstEmail);
  const { getTeam } = await gql<{ getTeam: { id: string } }>(first, '{ getTeam { id } }');
  await gql(first, 'mutation ($e: String) { addUserTeam(email: $e) { id } }', { e: secondEmail });
  await signIn(second, server, secondEmail);
  const { getUser } = await gql<{ getUser: { id: string } }>(second, '{ getUser { id } }');
  await gql(second, 'mutation ($t: ID!, $u: ID) { updateTeam(team: $t, user: $u) { id } }', {
    t: getTeam.id,
    u: getUser.id,
  });
  return { first, second, secondId: getUser.id };
}
