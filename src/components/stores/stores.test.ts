import { beforeEach, describe, expect, it, vi } from 'vitest';

async function freshStores() {
  vi.resetModules();
  return import('./index');
}

beforeEach(() => localStorage.clear());

describe('side panel width', () => {
  it.each([
    ['missing', null, 440],
    ['not a number', 'wide', 440],
    ['too wide', '1000', 600],
    ['too narrow', '10', 350],
    ['in range', '512', 512],
  ])('starts from a stored value that is %s', async (_label, stored, expected) => {
    if (stored !== null) localStorage.setItem('slidebar-width', stored);
    const { useDashboardStore } = await freshStores();
    expect(useDashboardStore.getState().slidebarWidth).toBe(expected);
  });

  it('clamps a drag and stores the clamped width', async () => {
    const { useDashboardStore, widthFromDrag } = await freshStores();
    useDashboardStore.getState().setSlidebarWidth(widthFromDrag(1600, 1480));
    expect(useDashboardStore.getState().slidebarWidth).toBe(350);
    expect(localStorage.getItem('slidebar-width')).toBe('350');
    useDashboardStore.getState().setSlidebarWidth(480);
    expect(localStorage.getItem('slidebar-width')).toBe('480');
  });
});

describe('side panel content', () => {
  it('a chat replaces the agenda; the agenda closes the chat and the open thread', async () => {
    const { useDashboardStore, useChatStore } = await freshStores();
    const dashboard = useDashboardStore.getState();
    dashboard.setSlidebar('calendar');
    dashboard.setChat('chat-1');
    expect(useDashboardStore.getState()).toMatchObject({ chatId: 'chat-1', slidebar: null });

    useChatStore.getState().setActiveThread({ id: 'message-1' });
    dashboard.setSlidebar('calendar');
    expect(useDashboardStore.getState()).toMatchObject({ chatId: null, slidebar: 'calendar' });
    expect(useChatStore.getState().activeThread).toBeNull();
  });

  it('shows the panel only outside the full chats screen', async () => {
    const { sidePanelContent } = await freshStores();
    expect(sidePanelContent({ slidebar: null, chatId: 'c1' }, '/overview')).toBe('chat');
    expect(sidePanelContent({ slidebar: 'calendar', chatId: null }, '/overview')).toBe('calendar');
    expect(sidePanelContent({ slidebar: null, chatId: 'c1' }, '/chats/c1')).toBeNull();
    expect(sidePanelContent({ slidebar: null, chatId: null }, '/overview')).toBeNull();
  });

  it('opens and closes dialogs and the gallery', async () => {
    const { useDashboardStore } = await freshStores();
    const dashboard = useDashboardStore.getState();
    dashboard.setModal('task', { id: 't1' });
    expect(useDashboardStore.getState().modal).toEqual({ type: 'task', file: { id: 't1' } });
    dashboard.setModal();
    expect(useDashboardStore.getState().modal).toBeNull();
    dashboard.setGallery();
    expect(useDashboardStore.getState().gallery?.fileId).toBeUndefined();
  });
});

describe('collapsed columns', () => {
  it('keeps spaces apart and survives a restart in the stored format', async () => {
    const first = await freshStores();
    first.useCollapsedColumnsStore.getState().toggleCollapsed('space-a', 'col-1');
    first.useCollapsedColumnsStore.getState().setCollapsed('personal', 'col-2', true);
    expect(first.useCollapsedColumnsStore.getState().isCollapsed('space-b', 'col-1')).toBe(false);

    const stored = JSON.parse(localStorage.getItem('collapsed-columns-storage') ?? 'null');
    expect(stored).toEqual({
      state: { collapsedByProject: { 'space-a': ['col-1'], personal: ['col-2'] } },
      version: 0,
    });

    const second = await freshStores();
    const state = second.useCollapsedColumnsStore.getState();
    expect(state.isCollapsed('space-a', 'col-1')).toBe(true);
    expect(state.isCollapsed('space-b', 'col-1')).toBe(false);
    state.toggleCollapsed('space-a', 'col-1');
    expect(second.useCollapsedColumnsStore.getState().isCollapsed('space-a', 'col-1')).toBe(false);
  });

  it('starts empty from an unreadable stored value', async () => {
    localStorage.setItem('collapsed-columns-storage', '{not json');
    const { useCollapsedColumnsStore } = await freshStores();
    expect(useCollapsedColumnsStore.getState().collapsedByProject).toEqual({});
  });
});

describe('subtask counts', () => {
  it('sums columns and forgets a column that goes away', async () => {
    const { useTaskBoardStore } = await freshStores();
    const board = useTaskBoardStore.getState();
    board.updateColumnSubtaskCounts('todo', [{ parentTask: { id: 'p1' } }, { parentTask: { id: 'p2' } }, {}]);
    board.updateColumnSubtaskCounts('done', [{ parentTask: { id: 'p1' } }]);
    expect(useTaskBoardStore.getState().subtaskCounts).toEqual({ p1: 2, p2: 1 });
    board.updateColumnSubtaskCounts('todo', []);
    expect(useTaskBoardStore.getState().subtaskCounts).toEqual({ p1: 1 });
  });
});

describe('onboarding answers', () => {
  it('merges answers and resets them', async () => {
    const { useOnboardingStore } = await freshStores();
    useOnboardingStore.getState().setAnswers({ role: 'dev' });
    useOnboardingStore.getState().setAnswers({ workType: ['design'] });
    expect(useOnboardingStore.getState().answers).toMatchObject({ role: 'dev', workType: ['design'] });
    useOnboardingStore.getState().reset();
    expect(useOnboardingStore.getState().answers.role).toBe('');
  });
});
