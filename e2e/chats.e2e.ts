import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn } from './support';

// Two people of one team chatting through the real service: what one sends reaches the other
// at once, with the unread figure in the chat list and the window title.

const suite = sharedServiceAndBrowser();

const PLAIN_TITLE = 'Brisklane - All in one platform for your team and your work';

const row = (page: Page, chatId: string) => page.locator(`[data-testid="chat-row"][data-chat-id="${chatId}"]`);
const messages = (page: Page) => page.getByTestId('message').allTextContents();

describe('chats between two people', () => {
  it('shows a message to the other person at once, counts it unread, clears it when opened, and follows reactions, edits and deletions', async () => {
    const adaEmail = await registeredAccount(suite.server, { firstname: 'Ada' });
    const bobEmail = await registeredAccount(suite.server, { firstname: 'Bob' });
    const ada = await suite.chrome.newPage();
    const bob = await suite.chrome.newPage();
    await signIn(ada, suite.server, adaEmail);
    const { getTeam } = await gql<{ getTeam: { id: string } }>(ada, '{ getTeam { id } }');
    await gql(ada, 'mutation ($e: String) { addUserTeam(email: $e) { id } }', { e: bobEmail });

    await signIn(bob, suite.server, bobEmail);
    const { getUser: bobUser } = await gql<{ getUser: { id: string } }>(bob, '{ getUser { id } }');
    await gql(bob, 'mutation ($t: ID!, $u: ID) { updateTeam(team: $t, user: $u) { id } }', {
      t: getTeam.id,
      u: bobUser.id,
    });
    await bob.goto(`${suite.server.url}/chats`);
    await bob.getByTestId('chat-navigation').waitFor();

    // Ada's first message starts the conversation; it appears in Bob's list as unread.
    const body = JSON.stringify([{ type: 'paragraph', content: [{ type: 'text', text: 'Hello Bob' }] }]);
    const { setMessage } = await gql<{ setMessage: { privat: { id: string } } }>(
      ada,
      'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", privat: $p) { privat { id } } }',
      { b: body, p: bobUser.id },
    );
    const dm = setMessage.privat.id;
    await expect.poll(() => row(bob, dm).getByTestId('chat-unread').textContent(), { timeout: 10_000 }).toBe('1');
    await expect.poll(() => bob.title()).toBe(`(1) ${PLAIN_TITLE}`);
    expect(bob.url()).toBe(`${suite.server.url}/chats`);

    // Ada answers from the chat screen's compose box: her list shows it at once, Bob's count rises.
    await ada.goto(`${suite.server.url}/chats/${dm}`);
    await ada.getByTestId('chat-input').fill('Second hello');
    await ada.getByTestId('chat-input').press('Enter');
    await expect.poll(() => messages(ada)).toEqual(expect.arrayContaining([expect.stringContaining('Second hello')]));
    await expect.poll(() => row(bob, dm).getByTestId('chat-unread').textContent(), { timeout: 10_000 }).toBe('2');

    // Bob opens the conversation: both messages show, and nothing is unread any more.
    await row(bob, dm).click();
    await expect
      .poll(() => messages(bob))
      .toEqual([expect.stringContaining('Hello Bob'), expect.stringContaining('Second hello')]);
    await expect.poll(() => bob.title()).toBe(PLAIN_TITLE);
    await expect
      .poll(async () => (await gql<{ getPrivats: { unread: number }[] }>(bob, '{ getPrivats { unread } }')).getPrivats[0].unread)
      .toBe(0);

    // With the conversation open, Ada's next message appears in Bob's list as it arrives.
    await ada.getByTestId('chat-input').fill('Third');
    await ada.getByTestId('send-message').click();
    await expect.poll(() => messages(bob), { timeout: 10_000 }).toHaveLength(3);

    // Bob reacts; Ada sees it. Ada edits her message and Bob sees the new text; then she deletes it.
    const third = (page: Page) => page.getByTestId('message').filter({ hasText: 'Third' });
    await third(bob).hover();
    await third(bob).getByRole('button', { name: 'Thumbs up' }).click();
    await expect.poll(() => third(ada).getByTestId('reaction').textContent(), { timeout: 10_000 }).toBe('👍 1');
    await third(ada).hover();
    await third(ada).getByTestId('edit-message').click();
    await expect.poll(() => ada.getByTestId('chat-input').inputValue()).toBe('Third');
    await ada.getByTestId('chat-input').fill('Third, edited');
    await ada.getByTestId('chat-input').press('Enter');
    await expect.poll(() => messages(bob), { timeout: 10_000 }).toContainEqual(expect.stringContaining('Third, edited'));
    await third(ada).hover();
    await third(ada).getByTestId('delete-message').click();
    await ada.getByRole('button', { name: 'Delete', exact: true }).last().click();
    await expect.poll(() => messages(ada)).toHaveLength(2);
    await ada.close();
    await bob.close();
  }, 120_000); // two people, five steps each waiting on the other: slow on a busy machine
});
