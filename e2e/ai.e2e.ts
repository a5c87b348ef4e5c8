import { afterAll, describe, expect, it } from 'vitest';
import type { Page } from 'playwright-core';
import { colleagues, gql, registeredAccount, sharedServiceAndBrowser, signIn } from './support';
import { startFakeChatProvider } from './support/chat-provider';

// The assistant answered by a fake provider on loopback that the test lets speak piece by
// piece: a question in a new conversation, whose answer shows while it streams and is still
// there after a reload; and the writing tool in a shared document, whose answer streams into
// its panel and, once accepted, reaches the other person in the document.

const provider = await startFakeChatProvider();
afterAll(() => provider.stop());

const suite = sharedServiceAndBrowser({
  env: { BRISKLANE_AI_BASE_URL: provider.baseUrl, BRISKLANE_AI_MODEL: 'test-model', BRISKLANE_AI_API_KEY: 'sk-e2e' },
});

describe('the AI assistant', () => {
  it('streams the answer to a question in a new conversation and keeps it after a reload', async () => {
    const email = await registeredAccount(suite.server, { firstname: 'Ada' });
    const page = await suite.chrome.newPage();
    await signIn(page, suite.server, email);
    provider.script(['Hello', ' from', ' **Brisklane**!']);

    // Ask AI without a conversation yet starts one and opens it full screen, empty.
    await page.locator('[data-rail="askai"]').click();
    await page.waitForURL((url) => /^\/chats\/[0-9a-f]{24}$/.test(url.pathname), { timeout: 20_000 });
    const conversation = new URL(page.url()).pathname.split('/').at(-1);
    const view = page.getByTestId('chat-view');
    await view.getByTestId('ai-initial-state').waitFor({ timeout: 20_000 });

    await view.getByTestId('chat-input').fill('Say hello');
    await view.getByTestId('chat-input').press('Enter');
    // The service's status shows until the first words arrive; no second question meanwhile.
    await view.getByTestId('ai-status').getByText('Thinking…').waitFor({ timeout: 20_000 });
    await view.getByTestId('chat-input').fill('Another');
    expect(await view.getByTestId('send-message').isDisabled()).toBe(true);

    provider.release();
    const answer = view.locator('[data-testid="ai-message"][data-type="ai"]');
    await answer.getByText('Hello', { exact: true }).waitFor({ timeout: 20_000 });
    expect(await answer.getAttribute('data-message-id')).toBe('preview');
    provider.release(2);
    await answer.locator('strong', { hasText: 'Brisklane' }).waitFor({ timeout: 20_000 });
    // Once whole, the answer is the stored message rather than the preview.
    await page.waitForFunction(
      () => {
        const id = document.querySelector('[data-testid="ai-message"][data-type="ai"]')?.getAttribute('data-message-id');
        return !!id && id !== 'preview';
      },
      undefined,
      { timeout: 20_000 },
    );
    expect(provider.requests.at(-1)?.messages?.at(-1)).toEqual({ role: 'user', content: 'Say hello' });

    await page.reload();
    await view.getByTestId('ai-messages').waitFor({ timeout: 20_000 });
    expect(new URL(page.url()).pathname).toBe(`/chats/${conversation}`);
    const turns = view.getByTestId('ai-message');
    await expect.poll(() => turns.count(), { timeout: 20_000 }).toBe(2);
    expect(await turns.nth(0).textContent()).toContain('Say hello');
    expect(await turns.nth(1).textContent()).toContain('Hello from Brisklane!');
  });

  it('rewrites selected text in a document, streaming the answer, and the replacement reaches a collaborator', async () => {
    const { first: ann, second: bob, secondId } = await colleagues(suite.server, suite.chrome, ['Ann', 'Bob']);
    const { setProject } = await gql<{ setProject: { id: string } }>(
      ann,
      'mutation ($users: [ID!]) { setProject(name: "Writing", users: $users) { id } }',
      { users: [secondId] },
    );
    const { setWorkspace } = await gql<{ setWorkspace: { id: string } }>(
      ann,
      'mutation ($project: ID) { setWorkspace(project: $project, title: "Release notes") { id } }',
      { project: setProject.id },
    );
    const path = `${suite.server.url}/${setProject.id}/docs/d/${setWorkspace.id}`;
    const editorOf = (page: Page) => page.locator('.bn-editor');
    for (const page of [ann, bob]) {
      await page.goto(path);
      await editorOf(page).waitFor({ timeout: 20_000 });
    }

    await editorOf(ann).click();
    await ann.keyboard.type('Our release is late because the tests ran slowly.');
    await expect.poll(() => editorOf(bob).innerText(), { timeout: 10_000 }).toContain('ran slowly');
    await ann.keyboard.press('Shift+Home');
    await ann.locator('.ai-toolbar-button').click();

    // A selection of words offers the rewriting actions; the answer shows as it arrives.
    const tool = ann.getByTestId('ai-tool');
    await tool.locator('[data-testid="ai-tool-menu"][data-group="creative"]').waitFor({ timeout: 10_000 });
    provider.script(['The release ', 'is **late**.']);
    await tool.locator('[data-action="shorter"]').click();
    provider.release();
    const answer = tool.getByTestId('ai-tool-answer');
    await expect.poll(() => answer.innerText(), { timeout: 20_000 }).toBe('The release');
    provider.release();
    await answer.locator('strong', { hasText: 'late' }).waitFor({ timeout: 20_000 });
    const prompt = provider.requests.at(-1)?.messages?.at(-1)?.content ?? '';
    expect(prompt).toContain('Task: Make the text shorter');
    expect(prompt).toContain('Our release is late because the tests ran slowly.');
    expect(prompt).toContain('Document title: Release notes');

    await tool.locator('[data-testid="ai-tool-menu"][data-group="interactive"]').waitFor();
    await tool.locator('[data-action="replace"]').click();
    await tool.waitFor({ state: 'detached', timeout: 10_000 });
    for (const page of [ann, bob]) {
      await expect.poll(() => editorOf(page).innerText(), { timeout: 15_000 }).toContain('The release is late.');
      expect(await editorOf(page).innerText()).not.toContain('ran slowly');
      // The marking that showed what the tool worked on is gone for everyone.
      expect(await editorOf(page).locator('[data-value="hblue"]').count()).toBe(0);
    }
    expect(await editorOf(bob).locator('strong', { hasText: 'late' }).count()).toBe(1);

    // Space on an empty line offers writing from the title; cancelling mid-answer leaves nothing behind.
    await editorOf(ann).locator('.bn-inline-content').last().click();
    await ann.keyboard.press('End');
    await ann.keyboard.press('Enter');
    await ann.keyboard.press(' ');
    await tool.locator('[data-testid="ai-tool-menu"][data-group="doc-generative"]').waitFor({ timeout: 10_000 });
    provider.script(['# Release', ' article body']);
    await tool.locator('[data-action="writearticle"]').click();
    provider.release();
    await expect.poll(() => answer.innerText(), { timeout: 20_000 }).toContain('Release');
    await tool.locator('[data-action="discard"]').click();
    await tool.waitFor({ state: 'detached', timeout: 10_000 });
    provider.release();
    await new Promise((resolve) => setTimeout(resolve, 500));
    expect(await editorOf(ann).innerText()).not.toContain('article body');
    for (const page of [ann, bob]) expect(await editorOf(page).locator('h1').count()).toBe(0);
    expect(await ann.getByTestId('ai-tool').count()).toBe(0);

    // The slash menu offers the tool first, and dictation beside it.
    await ann.keyboard.type('/');
    await ann.locator('.bn-suggestion-menu-item', { hasText: 'Voice to Text' }).waitFor({ timeout: 10_000 });
    await ann.locator('.bn-suggestion-menu-item', { hasText: 'Ask Brisklane AI' }).click();
    await tool.locator('[data-testid="ai-tool-menu"][data-group="doc-generative"]').waitFor({ timeout: 10_000 });
    // Escape closes it with nothing asked, and the blank it selected goes with it.
    await ann.keyboard.press('Escape');
    await tool.waitFor({ state: 'detached', timeout: 10_000 });
  }, 120_000);
});
