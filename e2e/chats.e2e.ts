import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, sharedServiceAndBrowser, colleagues as twoColleagues } from './support';

// Two people of one team chatting through the real service: what one sends reaches the other
// at once, with the unread figure in the chat list and the window title.

const suite = sharedServiceAndBrowser();

const PLAIN_TITLE = 'Brisklane - All in one platform for your team and your work';

const row = (page: Page, chatId: string) => page.locator(`[data-testid="chat-row"][data-chat-id="${chatId}"]`);
const messages = (page: Page) => page.getByTestId('chat-view').getByTestId('message').allTextContents();
const thread = (page: Page) => page.getByTestId('thread-view');

type Scope = Pick<Page, 'getByTestId'>;
/** The compose box's editable area (the editor loads after the box is painted). */
const composer = (scope: Scope) => scope.getByTestId('chat-input').locator('[contenteditable="true"]');
/** Writes into the compose box as a person types, then sends with Enter. */
async function send(page: Page, scope: Scope, text: string) {
  await composer(scope).click();
  await page.keyboard.type(text);
  await page.keyboard.press('Enter');
}

/** Ada and Bob, signed in on pages of their own, members of Ada's team. */
async function colleagues() {
  const { first: ada, second: bob, secondId } = await twoColleagues(suite.server, suite.chrome, ['Ada', 'Bob']);
  return { ada, bob, bobUser: { id: secondId } };
}

/** Sends `text` from the page's user to the person `to`, starting their conversation; its id. */
async function startConversation(page: Page, to: string, text: string): Promise<string> {
  const body = JSON.stringify([{ type: 'paragraph', content: [{ type: 'text', text }] }]);
  const { setMessage } = await gql<{ setMessage: { privat: { id: string } } }>(
    page,
    'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", privat: $p) { privat { id } } }',
    { b: body, p: to },
  );
  return setMessage.privat.id;
}

describe('chats between two people', () => {
  it('shows a message to the other person at once, counts it unread, clears it when opened, and follows reactions, edits and deletions', async () => {
    const { ada, bob, bobUser } = await colleagues();
    await bob.goto(`${suite.server.url}/chats`);
    await bob.getByTestId('chat-navigation').waitFor();

    // Ada's first message starts the conversation; it appears in Bob's list as unread.
    const dm = await startConversation(ada, bobUser.id, 'Hello Bob');
    await expect.poll(() => row(bob, dm).getByTestId('chat-unread').textContent(), { timeout: 10_000 }).toBe('1');
    await expect.poll(() => bob.title()).toBe(`(1) ${PLAIN_TITLE}`);
    expect(bob.url()).toBe(`${suite.server.url}/chats`);
    // The rail's quick chats mark it too, and the favicon carries the dot.
    const quickChat = bob.locator(`[data-testid="quick-chat"][data-chat-id="${dm}"]`);
    await expect.poll(() => quickChat.getAttribute('class')).toContain('has-news');
    expect(await bob.locator('#favicon').getAttribute('href')).toBe('/favicon2.ico');

    // Ada answers from the chat screen's compose box: her list shows it at once, Bob's count rises.
    await ada.goto(`${suite.server.url}/chats/${dm}`);
    await send(ada, ada, 'Second hello');
    await expect.poll(() => messages(ada)).toEqual(expect.arrayContaining([expect.stringContaining('Second hello')]));
    await expect.poll(() => row(bob, dm).getByTestId('chat-unread').textContent(), { timeout: 10_000 }).toBe('2');

    // Bob opens the conversation: both messages show, and nothing is unread any more.
    await row(bob, dm).click();
    await expect
      .poll(() => messages(bob))
      .toEqual([expect.stringContaining('Hello Bob'), expect.stringContaining('Second hello')]);
    await expect.poll(() => bob.title()).toBe(PLAIN_TITLE);
    expect(await bob.locator('#favicon').getAttribute('href')).toBe('/favicon.ico');
    expect(await quickChat.getAttribute('aria-current')).toBe('page');
    await expect
      .poll(async () => (await gql<{ getPrivats: { unread: number }[] }>(bob, '{ getPrivats { unread } }')).getPrivats[0].unread)
      .toBe(0);

    // With the conversation open, Ada's next message appears in Bob's list as it arrives.
    await composer(ada).click();
    await ada.keyboard.type('Third');
    await ada.getByTestId('send-message').click();
    await expect.poll(() => messages(bob), { timeout: 10_000 }).toHaveLength(3);

    // Bob reacts; Ada sees it. Ada edits her message and Bob sees the new text; then she deletes it.
    const third = (page: Page) => page.getByTestId('message').filter({ hasText: 'Third' });
    await third(bob).hover();
    await third(bob).getByRole('button', { name: 'Thumbs up' }).click();
    await expect.poll(() => third(ada).getByTestId('reaction').textContent(), { timeout: 10_000 }).toBe('👍 1');
    await third(ada).hover();
    await third(ada).getByTestId('edit-message').click();
    await expect.poll(() => composer(ada).textContent()).toBe('Third');
    await ada.keyboard.type(', edited');
    await ada.keyboard.press('Enter');
    await expect.poll(() => messages(bob), { timeout: 10_000 }).toContainEqual(expect.stringContaining('Third, edited'));
    await third(ada).hover();
    await third(ada).getByTestId('delete-message').click();
    await ada.getByRole('button', { name: 'Delete', exact: true }).last().click();
    await expect.poll(() => messages(ada)).toHaveLength(2);
    await ada.close();
    await bob.close();
  }, 120_000); // two people, five steps each waiting on the other: slow on a busy machine

  it('sends a person chosen from the "@" menu as a mention that the other reads as a badge, and keeps it through an edit', async () => {
    const { ada, bob, bobUser } = await colleagues();
    const dm = await startConversation(ada, bobUser.id, 'Ready?');
    await ada.goto(`${suite.server.url}/chats/${dm}`);
    await bob.goto(`${suite.server.url}/chats/${dm}`);
    for (const page of [ada, bob])
      await page.getByTestId('chat-view').getByTestId('message').first().waitFor({ timeout: 20_000 });

    // The typed query goes with its "@"; the badge and a blank take its place.
    await composer(ada).click();
    await ada.keyboard.type('Ask @bo');
    await ada.locator('.bn-suggestion-menu-item').filter({ hasText: 'Bob Test' }).click();
    await ada.keyboard.type('about it');
    await ada.keyboard.press('Enter');

    const mentioned = (page: Page) => page.getByTestId('chat-view').getByTestId('message').filter({ hasText: 'about it' });
    const badge = (page: Page) => mentioned(page).locator('[data-mention-type="user"]');
    await expect.poll(() => badge(bob).textContent(), { timeout: 10_000 }).toBe('@Bob Test');
    expect(await badge(bob).getAttribute('data-mention-id')).toBe(bobUser.id);
    expect(await mentioned(bob).locator('.bl-message-body').textContent()).toBe('Ask @Bob Test about it');
    const stored = async () =>
      (
        await gql<{ getMessages: { body: string; entities: object[] }[] }>(
          bob,
          'query ($p: ID) { getMessages(privat: $p) { body entities { type idMention label start end } } }',
          { p: dm },
        )
      ).getMessages.find((m) => m.body.includes('about it'));
    expect((await stored())?.entities).toEqual([{ type: 'user', idMention: bobUser.id, label: 'Bob Test', start: 4, end: 14 }]);

    // Editing loads the blocks, badge included; the edited message keeps its mention.
    await mentioned(ada).hover();
    await mentioned(ada).getByTestId('edit-message').click();
    await expect.poll(() => composer(ada).locator('[data-mention-type="user"]').textContent()).toBe('@Bob Test');
    await ada.keyboard.type(' today');
    await ada.keyboard.press('Enter');
    await expect
      .poll(() => mentioned(bob).locator('.bl-message-body').textContent(), { timeout: 10_000 })
      .toBe('Ask @Bob Test about it today');
    expect(await badge(bob).getAttribute('data-mention-id')).toBe(bobUser.id);
    expect((await stored())?.entities).toEqual([{ type: 'user', idMention: bobUser.id, label: 'Bob Test', start: 4, end: 14 }]);
    // Shift+Enter is a new line inside one message, not a send.
    await composer(ada).click();
    await ada.keyboard.type('one');
    await ada.keyboard.press('Shift+Enter');
    await ada.keyboard.type('two');
    await ada.keyboard.press('Enter');
    await expect.poll(() => messages(bob), { timeout: 10_000 }).toContainEqual(expect.stringMatching(/one\s*two/));
    await ada.close();
    await bob.close();
  }, 120_000);

  it('keeps replies in the thread, counts them under the message for the other person, and brings answers live', async () => {
    const { ada, bob, bobUser } = await colleagues();
    const dm = await startConversation(ada, bobUser.id, 'Where do we ship?');
    await ada.goto(`${suite.server.url}/chats/${dm}`);
    await bob.goto(`${suite.server.url}/chats/${dm}`);
    const question = (page: Page) =>
      page.getByTestId('chat-view').getByTestId('message').filter({ hasText: 'Where do we ship?' });
    for (const page of [ada, bob]) await question(page).waitFor({ timeout: 20_000 });

    // Ada replies from the thread panel: the reply shows in the thread only.
    await question(ada).hover();
    await question(ada).getByTestId('reply-message').click();
    await send(ada, thread(ada), 'To the harbour');
    await expect
      .poll(() => thread(ada).getByTestId('message').allTextContents())
      .toEqual([expect.stringContaining('Where do we ship?'), expect.stringContaining('To the harbour')]);
    expect(await messages(ada)).toHaveLength(1);

    // Bob, with the chat open, sees the count under the message, and the reply in its thread.
    await expect.poll(() => question(bob).getByTestId('thread-hint').textContent(), { timeout: 10_000 }).toMatch(/^1 reply/);
    expect(await messages(bob)).toHaveLength(1);
    await question(bob).getByTestId('thread-hint').click();
    await expect
      .poll(() => thread(bob).getByTestId('message').allTextContents())
      .toContainEqual(expect.stringContaining('To the harbour'));

    // Bob answers in the thread; Ada's open thread and her count follow.
    await send(bob, thread(bob), 'Pier 4, then');
    await expect
      .poll(() => thread(ada).getByTestId('message').allTextContents(), { timeout: 10_000 })
      .toContainEqual(expect.stringContaining('Pier 4, then'));
    await expect.poll(() => thread(ada).getByTestId('thread-reply-count').textContent()).toBe('2 replies');
    await expect.poll(() => question(ada).getByTestId('thread-hint').textContent()).toMatch(/^2 replies\s*Today at \d\d:\d\d$/);
    await ada.close();
    await bob.close();
  }, 120_000);

  it('sends an attached picture as a file message that the other person sees and opens', async () => {
    const { ada, bob, bobUser } = await colleagues();
    const dm = await startConversation(ada, bobUser.id, 'A picture follows');
    await ada.goto(`${suite.server.url}/chats/${dm}`);
    await bob.goto(`${suite.server.url}/chats/${dm}`);
    // Both are on the conversation before anything is sent, so what follows reaches Bob live.
    for (const page of [ada, bob])
      await page.getByTestId('chat-view').getByTestId('message').first().waitFor({ timeout: 20_000 });

    const picture = Buffer.from(
      'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==',
      'base64',
    );
    await ada.getByTestId('attach-input').setInputFiles({ name: 'dot.png', mimeType: 'image/png', buffer: picture });

    // The upload's preview gives way to the message the service holds, under the same id.
    const sent = ada.getByTestId('chat-view').getByTestId('file-message');
    await expect.poll(() => sent.count(), { timeout: 20_000 }).toBe(1);
    await expect.poll(() => sent.getAttribute('data-uploading'), { timeout: 20_000 }).toBeNull();
    const stored = await gql<{ getMessages: { type: string; body: string; file: { name: string } | null }[] }>(
      ada,
      'query ($p: ID) { getMessages(privat: $p) { type body file { name } } }',
      { p: dm },
    );
    expect(stored.getMessages.find((m) => m.type === 'file')).toMatchObject({
      body: '📁 Shared a File',
      file: { name: 'dot.png' },
    });

    // Bob sees the picture arrive, its thumbnail readable to him, and opens it in the gallery.
    const received = bob.getByTestId('chat-view').getByTestId('file-message');
    await received.locator('img').waitFor({ timeout: 15_000 });
    expect(await received.locator('img').evaluate((img: HTMLImageElement) => img.decode().then(() => img.naturalWidth))).toBe(1);
    await received.click();
    const shown = bob.getByTestId('gallery').locator('img.bl-viewer__picture');
    await shown.waitFor({ timeout: 15_000 });
    expect(await shown.evaluate((img: HTMLImageElement) => img.decode().then(() => img.naturalWidth))).toBe(1);

    // A file dragged from the desktop onto the conversation is sent the same way.
    await ada.getByTestId('chat-view').evaluate((view) => {
      const transfer = new DataTransfer();
      transfer.items.add(new File(['a few words'], 'notes.txt', { type: 'text/plain' }));
      for (const type of ['dragover', 'drop'])
        view.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
    });
    await expect.poll(() => received.count(), { timeout: 20_000 }).toBe(2);
    await expect.poll(() => received.last().textContent(), { timeout: 20_000 }).toContain('notes.txt');
    await ada.close();
    await bob.close();
  }, 120_000);
});
