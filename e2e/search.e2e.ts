import { describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { gql, registeredAccount, sharedServiceAndBrowser, signIn } from './support';

// The team-wide search as a user meets it, against the real service: one word finds a task, a
// document, a file and a message of the user's space, and each hit opens in its own screen.

const suite = sharedServiceAndBrowser();

async function searchFor(page: Page, text: string) {
  await page.getByTestId('search-button').click();
  const dialog = page.getByTestId('search-dialog');
  await dialog.getByRole('textbox').fill(text);
  return dialog;
}

const hitOf = (page: Page, kind: string) => page.getByTestId('search-dialog').locator(`.bl-search-row[data-kind="${kind}"]`);

describe('search', () => {
  it('finds a task, a document, a file and a message by one word and opens each where it lives', async () => {
    const page = await suite.chrome.newPage({ viewport: { width: 1400, height: 900 } });
    await signIn(page, suite.server, await registeredAccount(suite.server, { firstname: 'Sol' }));
    const { setProject } = await gql<{ setProject: { id: string } }>(page, 'mutation { setProject(name: "Port") { id } }');
    const space = setProject.id;
    await gql(page, 'mutation ($p: ID) { setTask(name: "Harbour crane check", project: $p) { id } }', { p: space });
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      page,
      'mutation ($p: ID) { setWorkspace(project: $p, title: "Harbour notes") { id } }',
      { p: space },
    );
    const body = JSON.stringify([{ type: 'paragraph', content: [{ type: 'text', text: 'The harbour opens at six' }] }]);
    await gql(page, 'mutation ($p: ID, $b: String) { setMessage(body: $b, type: "text", project: $p) { id } }', {
      p: space,
      b: body,
    });
    await page.goto(`${suite.server.url}/${space}/files`);
    await page.getByTestId('files-screen').waitFor({ timeout: 20_000 });
    await page.setInputFiles('#multiple-file-upload', {
      name: 'harbour-map.txt',
      mimeType: 'text/plain',
      buffer: Buffer.from('quays and cranes'),
    });
    await page.locator('[data-testid="file-item"]', { hasText: 'harbour-map.txt' }).waitFor({ timeout: 20_000 });

    await searchFor(page, 'harbour');
    for (const kind of ['Task', 'Workspace', 'File', 'Message']) await hitOf(page, kind).first().waitFor({ timeout: 10_000 });
    // The matched word is marked in the hit.
    expect(await hitOf(page, 'Task').locator('b, strong, mark').first().innerText()).toMatch(/harbour/i);

    await hitOf(page, 'Task').first().click();
    await page.getByTestId('task-view').getByText('Harbour crane check').first().waitFor({ timeout: 20_000 });
    await page.keyboard.press('Escape');
    await page.getByTestId('task-view').waitFor({ state: 'detached' });

    await searchFor(page, 'harbour');
    await hitOf(page, 'File').first().click();
    await page.getByTestId('gallery').getByText('harbour-map.txt').first().waitFor({ timeout: 20_000 });
    await page.keyboard.press('Escape');
    await page.getByTestId('gallery').waitFor({ state: 'detached' });

    await searchFor(page, 'harbour');
    await hitOf(page, 'Workspace').first().click();
    await page.waitForURL((url) => url.pathname.includes(setWorkspace.id), { timeout: 20_000 });

    await searchFor(page, 'harbour');
    await hitOf(page, 'Message').first().click();
    await page.waitForURL((url) => url.pathname.startsWith('/chats/'), { timeout: 20_000 });
    await page.getByText('The harbour opens at six').first().waitFor({ timeout: 20_000 });
  });
});
