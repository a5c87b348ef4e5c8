import type { DashboardStoreState } from './useDashboardStore';

export type SidePanelContent = 'calendar' | 'chat' | null;

/**
 * What the side panel shows. The full chats screen shows the chat itself, so the
 * panel stays closed there.
 */
export function sidePanelContent(state: Pick<DashboardStoreState, 'slidebar' | 'chatId'>, pathname: string): SidePanelContent {
  if (pathname.startsWith('/chats')) return null;
  if (state.slidebar === 'calendar') return 'calendar';
  return state.chatId ? 'chat' : null;
}

/** The width while the panel's left edge is dragged (before clamping). */
export function widthFromDrag(panelRightEdge: number, pointerX: number): number {
  return panelRightEdge - pointerX;
}
