import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router-dom';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { ChatItemType } from '@/js/types';
import { initializeI18n } from '@/locales/i18n';
import { useDashboardStore } from '@/components/stores';
import { Chats } from './Chats';
import { ChatMenu } from './ChatMenu';

const deleteConversation = vi.fn(() => Promise.resolve(null));
const chat = (id: string, type: ChatItemType['type'], unread = 0) => ({ id, name: `Chat ${id}`, type, unread }) as ChatItemType;
let allChats: ChatItemType[] = [];

vi.mock('@/hooks/chats', () => ({ useChatData: () => ({ allChats, loading: false }) }));
vi.mock('@/hooks/ai', () => ({ useAiConversationDelete: () => ({ deleteAiConversation: deleteConversation }) }));

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderAt(path: string, element: React.ReactNode) {
  render(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/chats/:chatid?" element={element} />
        <Route path="*" element={element} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}

beforeAll(() => {
  initializeI18n('en');
});
afterEach(() => {
  cleanup();
  useDashboardStore.getState().setChat(null);
  deleteConversation.mockClear();
});

describe('quick chats in the rail', () => {
  it('shows the five newest, marks news on inactive ones, and opens a chat in the slide-bar off the chat screen', () => {
    allChats = [
      chat('a', 'private', 2),
      chat('b', 'space'),
      chat('c', 'ai'),
      chat('d', 'task'),
      chat('e', 'meetingroom'),
      chat('f', 'private'),
    ];
    renderAt('/overview', <Chats />);
    const shown = screen.getAllByTestId('quick-chat');
    expect(shown.map((button) => button.dataset.chatId)).toEqual(['a', 'b', 'c', 'd', 'e']);
    expect(shown.map((button) => button.classList.contains('has-news'))).toEqual([true, false, false, false, false]);
    fireEvent.click(shown[1]);
    expect(useDashboardStore.getState().chatId).toBe('b');
    expect(screen.getByTestId('where').textContent).toBe('/overview');
  });

  it('on the chat screen navigates instead, and closes the slide-bar chat so no chat shows twice', () => {
    allChats = [chat('a', 'private', 3), chat('b', 'space')];
    useDashboardStore.getState().setChat('b');
    renderAt('/chats/a', <Chats />);
    expect(useDashboardStore.getState().chatId).toBeNull();
    const [active, other] = screen.getAllByTestId('quick-chat');
    expect(active.getAttribute('aria-current')).toBe('page');
    expect(active.classList.contains('has-news')).toBe(false);
    fireEvent.click(other);
    expect(screen.getByTestId('where').textContent).toBe('/chats/b');
  });
});

describe('chat menu', () => {
  it.each([
    ['private', ['Open']],
    ['ai', ['Open', 'Delete']],
  ] as const)('offers for a %s chat: %j', (type, items) => {
    renderAt('/overview', <ChatMenu menu="dropdownmenu" id="x" type={type} />);
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Chat menu' }));
    expect(screen.getAllByRole('menuitem').map((item) => item.textContent)).toEqual(items);
  });

  it('opens the chat, and deletes an AI conversation', () => {
    renderAt('/overview', <ChatMenu menu="dropdownmenu" id="x" type="ai" />);
    fireEvent.click(screen.getByRole('button', { name: 'Chat menu' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Delete' }));
    expect(deleteConversation).toHaveBeenCalledWith({ variables: { id: 'x' } });
    expect(screen.queryByRole('menu')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Chat menu' }));
    fireEvent.click(screen.getByRole('menuitem', { name: 'Open' }));
    expect(screen.getByTestId('where').textContent).toBe('/chats/x');
  });
});
