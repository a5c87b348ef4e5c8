import { describe, expect, it } from 'vitest';
import type { Page, WebSocketRoute } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn, colleagues as twoColleagues } from './support';

// Live updates between people of one team over the real service: what one changes reaches the
// other without a reload, nobody outside the team hears of it, and a dropped socket catches up.

const suite = sharedServiceAndBrowser();

const body = (text: string) => JSON.stringify([{ type: 'paragraph', content: [{ type: 'text', text }] }]);

/** Every record id the page's GraphQL socket has been sent in subscription events, by root field. */
function recordFrames(page: Page): Map<string, Set<string>> {
  const seen = new Map<string, Set<string>>();
  page.on('websocket', (socket) => {
    socket.on('framereceived', ({ payload }) => {
      if (typeof payload !== 'string') return;
      const frame = JSON.parse(payload) as { type?: string; payload?: { data?: Record<string, { id?: string } | null> } };
      if (frame.type !== 'next') return;
      for (const [field, record] of Object.entries(frame.payload?.data ?? {})) {
        if (!record?.id) continue;
        if (!seen.has(field)) seen.set(field, new Set());
        seen.get(field)?.add(record.id);
      }
    });
  });
  return seen;
}

async function colleagues() {
  const { first: ada, second: bob, secondId } = await twoColleagues(suite.server, suite.chrome, ['Ada', 'Bob']);
  return { ada, bob, bobId: secondId };
}

async function newSpace(page: Page, name: string, users: string[]): Promise<string> {
  const { setProject } = await gql<{ setProject: { id: string } }>(
    page,
    'mutation ($n: String!, $u: [ID!]) { setProject(name: $n, users: $u) { id } }',
    { n: name, u: users },
  );
  return setProject.id;
}

describe('live updates', () => {
  it("brings one person's changes of every kind to a teammate, and none to another team", async () => {
    const { ada, bob, bobId } = await colleagues();
    const zedPage = await suite.chrome.newPage();
    const toBob = recordFrames(bob);
    const toZed = recordFrames(zedPage);
    await signIn(zedPage, suite.server, await registeredAccount(suite.server, { firstname: 'Zed' }));
    await bob.reload();
    await bob.getByTestId('dashboard-layout').waitFor();
    await zedPage.reload();
    await zedPage.getByTestId('dashboard-layout').waitFor();

    // One walk over several kinds: a space, a task in it, a document, a message, a folder.
    const { getUser } = await gql<{ getUser: { id: string } }>(ada, '{ getUser { id } }');
    const space = await newSpace(ada, 'Launch plan', [getUser.id, bobId]);
    const { setTask } = await gql<{ setTask: { id: string } }>(
      ada,
      'mutation ($p: ID) { setTask(name: "Write the plan", project: $p) { id } }',
      { p: space },
    );
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      ada,
      'mutation ($p: ID) { setWorkspace(title: "Plan", project: $p) { id } }',
      { p: space },
    );
    const { setMessage } = await gql<{ setMessage: { id: string } }>(
      ada,
      'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", project: $p) { id } }',
      { b: body('Kick-off at ten'), p: space },
    );
    const { setFolder } = await gql<{ setFolder: { id: string } }>(
      ada,
      'mutation ($p: ID!) { setFolder(name: "Drafts", project: $p) { id } }',
      { p: space },
    );

    const expected: Array<[string, string]> = [
      ['subProject', space],
      ['subTask', setTask.id],
      ['subDoc', setWorkspace.id],
      ['subMessage', setMessage.id],
      ['subFolder', setFolder.id],
    ];
    for (const [field, id] of expected)
      await expect.poll(() => toBob.get(field)?.has(id) ?? false, { timeout: 10_000, message: field }).toBe(true);
    // On screen without a reload: the new space in Bob's side bar.
    await bob.locator(`[data-space-id="${space}"]`).waitFor({ timeout: 10_000 });

    // Zed works in another team: not one of these records reached his socket.
    const ids = new Set(expected.map(([, id]) => id));
    for (const records of toZed.values()) for (const id of records) expect(ids.has(id)).toBe(false);
  });

  it('shows every change made while the socket was down once it is back', async () => {
    const { ada, bob, bobId } = await colleagues();
    const { getUser } = await gql<{ getUser: { id: string } }>(ada, '{ getUser { id } }');
    const space = await newSpace(ada, 'Standup', [getUser.id, bobId]);

    // Bob's socket runs through a route the test can cut. While it is down, a reconnection
    // meets a socket that never answers, as behind a dead network; closing that one when the
    // network is back lets the client retry after its shortest wait instead of a back-off
    // grown by refusals.
    let current: WebSocketRoute | undefined;
    let unanswered: WebSocketRoute | undefined;
    let down = false;
    await bob.routeWebSocket(/\/graphql/, (socket) => {
      if (down) {
        unanswered = socket;
        return;
      }
      current = socket;
      socket.connectToServer();
    });
    await bob.goto(`${suite.server.url}/chats/${space}`);
    const messages = () => bob.getByTestId('chat-view').getByTestId('message').allTextContents();
    await bob.getByTestId('chat-view').waitFor();
    await expect.poll(() => current !== undefined, { timeout: 10_000 }).toBe(true);

    down = true;
    await current?.close({ code: 1001 });
    for (const text of ['First news', 'Second news', 'Third news'])
      await gql(ada, 'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", project: $p) { id } }', {
        b: body(text),
        p: space,
      });
    expect(await messages()).toEqual([]);
    down = false;
    await unanswered?.close({ code: 1001 });

    await expect
      .poll(messages, { timeout: 40_000 })
      .toEqual(
        expect.arrayContaining([
          expect.stringContaining('First news'),
          expect.stringContaining('Second news'),
          expect.stringContaining('Third news'),
        ]),
      );
  }, 120_000);

  it('turns a mention into a live notification with its sound and the unread figure', async () => {
    const { ada, bob, bobId } = await colleagues();
    await bob.addInitScript(() => {
      const played: string[] = [];
      (window as unknown as { played: string[] }).played = played;
      HTMLMediaElement.prototype.play = function play(this: HTMLMediaElement) {
        played.push(this.src);
        return Promise.resolve();
      };
    });
    const { getUser } = await gql<{ getUser: { id: string } }>(ada, '{ getUser { id } }');
    const space = await newSpace(ada, 'Mentions', [getUser.id, bobId]);
    await bob.goto(`${suite.server.url}/overview`);
    await bob.getByTestId('notifications-bell').waitFor();

    const text = '@Bob please look';
    await gql(
      ada,
      'mutation ($b: String, $p: ID, $e: [EntityInput]) { setMessage(body: $b, type: "text", project: $p, entities: $e) { id } }',
      { b: body(text), p: space, e: [{ type: 'user', idMention: bobId, label: '@Bob', start: 0, end: 4 }] },
    );

    await expect.poll(() => bob.getByTestId('notifications-badge').textContent(), { timeout: 10_000 }).toBe('1');
    await expect
      .poll(() => bob.evaluate(() => (window as unknown as { played: string[] }).played), { timeout: 10_000 })
      .toEqual(expect.arrayContaining([expect.stringContaining('/sounds/notification.mp3')]));
    // The space's news and the notification: two things unread.
    await expect.poll(() => bob.title(), { timeout: 10_000 }).toMatch(/^\(2\) Brisklane/);

    // Opening the panel shows it and reads it; the badge goes once the service confirms.
    await bob.getByTestId('notifications-bell').click();
    await expect.poll(() => bob.getByTestId('notification-description').first().textContent()).toBe('Mentioned you in Mentions');
    await expect.poll(() => bob.getByTestId('notifications-badge').count()).toBe(0);
  });
});
