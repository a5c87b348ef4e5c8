import { clampSlidebarWidth } from '@/components/stores/slidebar-width';

/** The width while the handle is dragged: from the pointer to the container's right edge, bounded. */
export function widthFromPointer(containerRight: number, pointerX: number): number {
  return clampSlidebarWidth(containerRight - pointerX);
}

export function slidebarOpen(slidebar: string | null, chatId: string | null, pathname: string): boolean {
  return Boolean(slidebar) || (Boolean(chatId) && !pathname.startsWith('/chats'));
}
