import { cleanup, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { scriptedClient } from '@/test-support/apollo';
import { renderWithProviders } from '@/test-support/render';
import { AiMessageItem } from './AiMessageItem';

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

const answer = { id: 'a1', body: '## Plan\n- **Ship** [it](https://x.test)', type: 'ai', createdAt: '2026-01-01T10:00:00.000Z' };

describe('the menu of an answer', () => {
  it.each([
    ['Copy Markdown', answer.body, 'Markdown copied'],
    ['Copy Text', 'Plan\nShip it', 'Text copied'],
  ])('a right-click opens it; %s copies and says so', async (entry, copied, toast) => {
    const writeText = vi.fn().mockResolvedValue(undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    await renderWithProviders(<AiMessageItem message={answer as never} />, { client: scriptedClient().client, theme: true });
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.contextMenu(screen.getByTestId('ai-message'));
    fireEvent.click(screen.getByRole('menuitem', { name: entry }));
    await waitFor(() => expect(writeText).toHaveBeenCalledWith(copied));
    await screen.findByText(toast);
    expect(screen.getByText('Copied to clipboard')).toBeTruthy();
    expect(screen.queryByRole('menu')).toBeNull();
  });

  it('is not offered on an answer still arriving', async () => {
    await renderWithProviders(<AiMessageItem message={{ ...answer, id: 'preview' } as never} />, {
      client: scriptedClient().client,
      theme: true,
    });
    expect(screen.queryByRole('button', { name: 'Answer menu' })).toBeNull();
  });
});
