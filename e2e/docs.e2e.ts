import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import WebSocket from 'ws';
import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn as signInAt } from './support';

// Documents against the real service in a real browser: the documents screen, two people
// writing in one document at once, the content surviving a restart of the service, pictures
// pasted into a document, editors reconnecting after their tokens expired, the public page,
// and the room closed to another team.

const suite = sharedServiceAndBrowser({ restartable: true });

const signIn = (page: Page, email: string) => signInAt(page, suite.server, email);
const editorOf = (page: Page) => page.locator('.bn-editor');

async function signedIn(firstname: string): Promise<{ page: Page; email: string; id: string }> {
  const email = await registeredAccount(suite.server, { firstname });
  const page = await suite.chrome.newPage();
  await signIn(page, email);
  const { getUser } = await gql<{ getUser: { id: string } }>(page, 'query { getUser { id } }');
  return { page, email, id: getUser.id };
}

/** A space of `owner`'s team that `member` belongs to as well. */
async function sharedSpace(owner: Page, memberEmail: string, memberId: string): Promise<string> {
  await gql(owner, 'mutation ($email: String) { addUserTeam(email: $email) { id } }', { email: memberEmail });
  const { setProject } = await gql<{ setProject: { id: string } }>(
    owner,
    'mutation ($name: String!, $users: [ID!]) { setProject(name: $name, users: $users) { id } }',
    { name: 'Writing', users: [memberId] },
  );
  return setProject.id;
}

async function openEditor(page: Page, path: string) {
  await page.goto(`${suite.server.url}${path}`);
  await editorOf(page).waitFor({ timeout: 20_000 });
}

const editorText = (page: Page) => editorOf(page).innerText();

/**
 * Waits until the service has stored `text` in the document's content. The public page shows
 * the stored copy, which follows the room a moment after it settles.
 */
async function storedContent(page: Page, docId: string, text: string) {
  await expect
    .poll(
      async () =>
        (
          await gql<{ getWall: { description: string | null } }>(page, 'query ($id: ID!) { getWall(id: $id) { description } }', {
            id: docId,
          })
        ).getWall.description ?? '',
      { timeout: 20_000 },
    )
    .toContain(text);
}

describe('documents', () => {
  it('two people write in one document at once, see each other, and the text outlives a restart', async () => {
    const ann = await signedIn('Ann');
    const bob = await signedIn('Bob');
    const space = await sharedSpace(ann.page, bob.email, bob.id);

    // Ann creates the document from the documents screen; its page opens at once.
    await ann.page.goto(`${suite.server.url}/${space}/docs`);
    await ann.page.getByRole('button', { name: 'New Doc' }).click();
    await ann.page.getByRole('menuitem', { name: 'New Doc' }).click();
    await ann.page.waitForURL((url) => /\/docs\/d\/c[a-z0-9]{24}$/.test(url.pathname));
    const path = new URL(ann.page.url()).pathname;
    await editorOf(ann.page).waitFor({ timeout: 20_000 });
    await openEditor(bob.page, path);

    // Two lines, one for each: two people typing at the very same spot interleave their
    // letters, which is right for the document but says nothing about either of them.
    await editorOf(ann.page).click();
    await ann.page.keyboard.press('Enter');
    const lines = (page: Page) => editorOf(page).locator('.bn-inline-content');
    await expect.poll(() => lines(bob.page).count(), { timeout: 10_000 }).toBe(2);
    await Promise.all([
      (async () => {
        await lines(ann.page).first().click();
        await ann.page.keyboard.type('Hello from Ann', { delay: 15 });
      })(),
      (async () => {
        await lines(bob.page).last().click();
        await bob.page.keyboard.type('Bob was here', { delay: 15 });
      })(),
    ]);
    for (const page of [ann.page, bob.page]) {
      await expect.poll(() => editorText(page), { timeout: 10_000 }).toContain('Hello from Ann');
      await expect.poll(() => editorText(page), { timeout: 10_000 }).toContain('Bob was here');
    }
    // Each sees the other's cursor under the other's name.
    await ann.page.locator('.bn-collaboration-cursor__label', { hasText: 'Bob Test' }).waitFor({ timeout: 10_000 });
    await bob.page.locator('.bn-collaboration-cursor__label', { hasText: 'Ann Test' }).waitFor({ timeout: 10_000 });

    await suite.restartServer();
    const later = await suite.chrome.newPage();
    await signIn(later, ann.email);
    await openEditor(later, path);
    await expect.poll(() => editorText(later), { timeout: 15_000 }).toContain('Hello from Ann');
    expect(await editorText(later)).toContain('Bob was here');
  }, 120_000); // two browsers and a service restart: slow on a busy machine

  it('people and spaces mentioned from the menus show as badges', async () => {
    const ann = await signedIn('Ann');
    const bob = await signedIn('Bob');
    const space = await sharedSpace(ann.page, bob.email, bob.id);
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      ann.page,
      'mutation ($project: ID) { setWorkspace(project: $project, title: "Mentions") { id } }',
      { project: space },
    );
    const { setTask } = await gql<{ setTask: { id: string } }>(
      ann.page,
      'mutation ($project: ID) { setTask(name: "Draft the plan", project: $project) { id } }',
      { project: space },
    );
    await openEditor(ann.page, `/${space}/docs/d/${setWorkspace.id}`);
    await editorOf(ann.page).click();
    await ann.page.keyboard.type('Ask @bo');
    await ann.page.locator('.bn-suggestion-menu-item', { hasText: 'Bob Test' }).click();
    await ann.page.keyboard.type('about #Writ');
    await ann.page.locator('.bn-suggestion-menu-item', { hasText: 'Writing' }).click();

    const user = editorOf(ann.page).locator('.mention-badge[data-mention-type="user"]');
    await expect.poll(() => user.innerText()).toBe('@Bob Test');
    expect(await user.getAttribute('data-mention-id')).toBe(bob.id);
    const chip = editorOf(ann.page).locator('.mention-badge[data-mention-type="space"]');
    await expect.poll(() => chip.innerText()).toBe('Writing');
    // The typed queries went with their triggers.
    expect(await editorText(ann.page)).not.toContain('@bo');
    expect(await editorText(ann.page)).not.toContain('#Writ');

    // The task nobody has written about yet is offered by "#" too; its badge opens a card on hover.
    await ann.page.keyboard.type('and #Draft');
    await ann.page.locator('.bn-suggestion-menu-item', { hasText: 'Draft the plan' }).click();
    const task = editorOf(ann.page).locator('.mention-badge[data-mention-type="task"]');
    await expect.poll(() => task.innerText()).toBe('Draft the plan');
    expect(await task.getAttribute('data-mention-id')).toBe(setTask.id);
    await task.hover();
    const card = ann.page.locator('[data-testid="mention-card"][data-mention-type="task"]');
    await expect.poll(() => card.innerText(), { timeout: 10_000 }).toContain('Draft the plan');
    expect(await card.innerText()).toContain('Writing');
    await card.getByRole('button', { name: 'Open Task' }).waitFor();
    // The card goes a moment after the pointer leaves.
    await ann.page.mouse.move(0, 0);
    await expect.poll(() => card.count()).toBe(0);

    // The space's card names its people and leads to it.
    await chip.hover();
    const spaceCard = ann.page.locator('[data-testid="mention-card"][data-mention-type="space"]');
    await expect.poll(() => spaceCard.innerText(), { timeout: 10_000 }).toContain('Writing');
    await spaceCard.getByRole('button', { name: 'Open Space' }).click();
    await expect.poll(() => new URL(ann.page.url()).pathname.split('/')[1]).toBe(space);
  }, 90_000);

  it('a shared document is public until sharing is turned off', async () => {
    const ann = await signedIn('Ann');
    const { setProject } = await gql<{ setProject: { id: string } }>(ann.page, 'mutation { setProject(name: "Public") { id } }');
    await ann.page.goto(`${suite.server.url}/${setProject.id}/docs`);
    await ann.page.getByRole('button', { name: 'New Doc' }).click();
    await ann.page.getByRole('menuitem', { name: 'New Doc' }).click();
    await ann.page.waitForURL((url) => /\/docs\/d\/c[a-z0-9]{24}$/.test(url.pathname));
    const docId = new URL(ann.page.url()).pathname.split('/').pop() ?? '';
    await ann.page.locator('#text-area').click();
    await ann.page.keyboard.type('Handbook');
    await editorOf(ann.page).click();
    await ann.page.keyboard.type('Welcome aboard');
    await ann.page.locator('#text-area').filter({ hasText: 'Handbook' }).waitFor();
    await storedContent(ann.page, docId, 'Welcome aboard');

    // Sharing through the document's menu.
    await ann.page.getByRole('button', { name: '…' }).first().click();
    await ann.page.getByRole('menuitem', { name: 'Share' }).click();
    await ann.page.getByRole('switch').check();

    const visitor = await suite.chrome.newPage();
    await visitor.goto(`${suite.server.url}/share/doc/${docId}`);
    await visitor.getByRole('heading', { name: 'Handbook' }).waitFor({ timeout: 20_000 });
    await expect.poll(() => visitor.locator('.bn-editor').innerText(), { timeout: 15_000 }).toContain('Welcome aboard');
    expect(await visitor.locator('.bn-editor').getAttribute('contenteditable')).toBe('false');

    await ann.page.getByRole('switch').uncheck();
    await expect
      .poll(
        async () =>
          (
            await gql<{ getWall: { shared: boolean } }>(ann.page, 'query ($id: ID!) { getWall(id: $id) { shared } }', {
              id: docId,
            })
          ).getWall.shared,
      )
      .toBe(false);
    await visitor.reload();
    await visitor.getByText('Document is private').waitFor({ timeout: 10_000 });
    expect(await visitor.getByText('Welcome aboard').count()).toBe(0);
  });

  it('a picture pasted into a document reaches the other writer and the signed-out public page', async () => {
    const ann = await signedIn('Ann');
    const bob = await signedIn('Bob');
    const space = await sharedSpace(ann.page, bob.email, bob.id);
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      ann.page,
      'mutation ($project: ID) { setWorkspace(project: $project, title: "Pictures") { id } }',
      { project: space },
    );
    const docId = setWorkspace.id;
    await openEditor(ann.page, `/${space}/docs/d/${docId}`);
    await openEditor(bob.page, `/${space}/docs/d/${docId}`);

    // A picture drawn in the page and pasted, as from the clipboard.
    await editorOf(ann.page).click();
    await ann.page.evaluate(async () => {
      const canvas = document.createElement('canvas');
      canvas.width = 40;
      canvas.height = 30;
      const context = canvas.getContext('2d');
      if (context) {
        context.fillStyle = '#3367d1';
        context.fillRect(0, 0, 40, 30);
      }
      const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, 'image/png'));
      const transfer = new DataTransfer();
      transfer.items.add(new File([blob ?? new Blob()], 'square.png', { type: 'image/png' }));
      document
        .querySelector('.bn-editor')
        ?.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }));
    });

    const loadedPicture = (page: Page) =>
      page
        .locator('.bn-editor img, .share-page img')
        .evaluateAll((images) =>
          (images as HTMLImageElement[]).filter((image) => image.complete && image.naturalWidth === 40).map((image) => image.src),
        );
    for (const page of [ann.page, bob.page]) {
      await expect.poll(() => loadedPicture(page), { timeout: 15_000 }).toHaveLength(1);
      const [src] = await loadedPicture(page);
      expect(src).toMatch(new RegExp(`/files/[0-9a-f]{24}/docs/${space}/${docId}/[0-9a-f-]{36}$`));
    }

    await gql(ann.page, 'mutation ($wall: ID!) { updateWall(wall: $wall, shared: true) { id } }', { wall: docId });
    await storedContent(ann.page, docId, `/docs/${space}/${docId}/`);
    const visitor = await suite.chrome.newPage();
    await visitor.goto(`${suite.server.url}/share/doc/${docId}`);
    await expect.poll(() => loadedPicture(visitor), { timeout: 20_000 }).toHaveLength(1);
    expect((await loadedPicture(visitor))[0]).toContain('sig=');
  });

  it('the editor keeps syncing after its socket token expired and the connection dropped', async () => {
    const ann = await signedIn('Ann');
    const bob = await signedIn('Bob');
    const space = await sharedSpace(ann.page, bob.email, bob.id);
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      ann.page,
      'mutation ($project: ID) { setWorkspace(project: $project, title: "Long day") { id } }',
      { project: space },
    );
    const path = `/${space}/docs/d/${setWorkspace.id}`;
    await openEditor(ann.page, path);
    await openEditor(bob.page, path);

    // Every socket token runs out, then the sockets drop: each editor reconnects with a token
    // the room no longer takes.
    execFileSync('sqlite3', [join(suite.server.dataDir, 'brisklane.db'), 'UPDATE access_tokens SET expires_at = 0;']);
    await suite.restartServer();

    await editorOf(ann.page).waitFor({ timeout: 20_000 });
    await editorOf(bob.page).waitFor({ timeout: 20_000 });
    await editorOf(ann.page).click();
    await ann.page.keyboard.type('Still here after lunch', { delay: 10 });
    await expect.poll(() => editorText(bob.page), { timeout: 15_000 }).toContain('Still here after lunch');
  }, 120_000); // two browsers and a service restart: slow on a busy machine

  it("a member of another team cannot open the document's room", async () => {
    const ann = await signedIn('Ann');
    const { setProject } = await gql<{ setProject: { id: string } }>(ann.page, 'mutation { setProject(name: "Closed") { id } }');
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      ann.page,
      'mutation ($project: ID) { setWorkspace(project: $project, title: "Secret") { id } }',
      { project: setProject.id },
    );
    const eve = await signedIn('Eve');
    const token = decodeURIComponent(
      (await eve.page.context().cookies()).find((cookie) => cookie.name === 'ws-access-token')?.value ?? '',
    );
    expect(token).not.toBe('');
    const host = new URL(suite.server.url).host;
    const closed = await new Promise<number>((resolve, reject) => {
      const socket = new WebSocket(`ws://${host}/collaboration/${setWorkspace.id}?token=${encodeURIComponent(token)}`);
      socket.on('close', (code) => resolve(code));
      socket.on('error', reject);
    });
    expect(closed).toBeGreaterThanOrEqual(4400);
    expect(closed).toBeLessThan(4500);
    // Nor does the documents screen show it to her.
    await eve.page.goto(`${suite.server.url}/${setProject.id}/docs/d/${setWorkspace.id}`);
    await eve.page.waitForTimeout(1000);
    expect(await eve.page.getByText('Secret').count()).toBe(0);
    expect(await eve.page.locator('.bn-editor').count()).toBe(0);
  });
});
