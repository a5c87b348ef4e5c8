import { afterEach, describe, expect, it, vi } from 'vitest';
import { config } from '@/utils/startup/config';
import { fetchAI, fetchBrain } from './ai-requests';

afterEach(() => vi.unstubAllGlobals());

describe('AI requests', () => {
  it('posts JSON with the session cookies to the service', async () => {
    const fetchMock = vi.fn().mockResolvedValue(new Response('answer', { status: 200 }));
    vi.stubGlobal('fetch', fetchMock);
    const response = await fetchBrain({ question: 'status?' });
    expect(await response.text()).toBe('answer');
    expect(fetchMock).toHaveBeenCalledWith(`${config.httpServer}api/brain`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      credentials: 'include',
      body: '{"question":"status?"}',
    });
  });

  it('makes exactly one request and shows exactly one toast on a rate limit', async () => {
    const fetchMock = vi.fn().mockResolvedValue(new Response('{}', { status: 429 }));
    vi.stubGlobal('fetch', fetchMock);
    const toast = vi.fn();
    window.addEventListener('showToast', toast);
    await expect(fetchAI({ prompt: 'hi' })).rejects.toThrow('Rate limit exceeded. Please try again later.');
    window.removeEventListener('showToast', toast);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(toast).toHaveBeenCalledTimes(1);
  });
});
