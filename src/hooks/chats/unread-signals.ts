import type { ApolloClient } from '@apollo/client';
import { setAppBadge } from '@/utils/helpers/set-app-badge';
import { calculateUnreadCounts } from './unread';

export const PLAIN_TITLE = 'Brisklane - All in one platform for your team and your work';

/** The window title for an unread figure: "(n) " before the plain title, "+20" past 19. */
export function titleForUnread(count: number): string {
  if (count <= 0) return PLAIN_TITLE;
  return `(${count > 19 ? '+20' : count}) ${PLAIN_TITLE}`;
}

// The page's favicon links by element id, and the file each shows without and with news.
const FAVICONS = [
  ['favicon', '/favicon.ico', '/favicon2.ico'],
  ['favicon16', '/favicon-16x16.png', '/favicon2-16x16.png'],
  ['favicon32', '/favicon-32x32.png', '/favicon2-32x32.png'],
] as const;

/** Shows the unread figure in the window title, the favicon (with a dot) and the desktop badge. */
export function setNotificationFavicon(count: number): void {
  if (typeof document !== 'undefined') {
    document.title = titleForUnread(count);
    for (const [id, plain, withNews] of FAVICONS) {
      const link = document.getElementById(id);
      if (link instanceof HTMLLinkElement) link.href = count > 0 ? withNews : plain;
    }
  }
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
