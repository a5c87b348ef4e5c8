import { afterAll, describe, expect, it } from 'vitest';
import { registeredAccount, sharedServiceAndBrowser, signIn } from './support';
import { startFakeChatProvider } from './support/chat-provider';

// A question to the assistant in a new conversation, answered by a fake provider on loopback
// that the test lets speak piece by piece: the answer shows while it streams and is still
// there after a reload.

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
});
