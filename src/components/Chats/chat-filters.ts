import type { ChatItemType, ChatKind } from '@/js/types';

/** The navigation's filter buttons, in order, with their texts. */
export const CHAT_FILTERS: ReadonlyArray<{ kind: ChatKind; key: string; fallback: string }> = [
  { kind: 'private', key: 'chats.filter_private', fallback: 'Private' },
  { kind: 'task', key: 'chats.filter_task', fallback: 'Task' },
  { kind: 'space', key: 'chats.filter_space', fallback: 'Space' },
  { kind: 'meetingroom', key: 'chats.filter_meetings', fallback: 'Meetings' },
  { kind: 'ai', key: 'chats.filter_ai', fallback: 'AI' },
];

/** An unread badge's text: nothing at 0, "99+" past 99. */
export function badgeLabel(count: number | null | undefined): string | null {
  if (!count || count <= 0) return null;
  return count > 99 ? '99+' : String(count);
}

/** Unread messages per kind, the open chat included; meeting rooms and AI chats never count. */
export function unreadByKind(chats: readonly ChatItemType[]): Partial<Record<ChatKind, number>> {
  const out: Partial<Record<ChatKind, number>> = {};
  for (const chat of chats) {
    if (chat.type === 'ai' || chat.type === 'meetingroom') continue;
    out[chat.type] = (out[chat.type] ?? 0) + (chat.unread ?? 0);
  }
  return out;
}

/** The chats of the selected kinds; no selection shows every chat. */
export function filterChats(chats: readonly ChatItemType[], selected: ReadonlySet<ChatKind>): ChatItemType[] {
  return selected.size === 0 ? [...chats] : chats.filter((chat) => selected.has(chat.type));
}
