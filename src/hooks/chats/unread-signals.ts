import type { ApolloClient } from '@apollo/client';
import { setAppBadge } from '@/utils/helpers/set-app-badge';
import { calculateUnreadCounts } from './unread';

export const PLAIN_TITLE = 'Brisklane - All in one platform for your team and your work';

/** The window title for an unread figure: "(n) " before the plain title, "+20" past 19. */
export function titleForUnread(count: number): string {
  if (count <= 0) return PLAIN_TITLE;
  return `(${count > 19 ? '+20' : count}) ${PLAIN_TITLE}`;
}

/** Shows the unread figure in the window title and the desktop badge. */
export function setNotificationFavicon(count: number): void {
  if (typeof document !== 'undefined') document.title = titleForUnread(count);
  void setAppBadge(count);
}

export const UNREAD_RECOUNT_DELAY_MS = 300;
let pending: ReturnType<typeof setTimeout> | undefined;

/**
 * One trailing recount for the whole client: bursts of live events (a busy chat, a bulk task
 * move) recount once, 300 ms after the last of them. `activeChatId` is read when it runs.
 */
export function deferredUpdateUnreadCounts(client: ApolloClient, activeChatId: () => string | null | undefined): void {
  if (pending !== undefined) clearTimeout(pending);
  pending = setTimeout(() => {
    pending = undefined;
    setNotificationFavicon(calculateUnreadCounts(client, activeChatId()));
  }, UNREAD_RECOUNT_DELAY_MS);
}
