import { getCookie } from '@/utils/helpers/get-cookie';

export const USER_COOKIE = 'user';
export const WS_ACCESS_TOKEN_COOKIE = 'ws-access-token';

export interface SessionUser {
  id: string;
  email?: string;
  teamId?: string;
}

/** The signed-in user's summary from the `user` cookie, or undefined when absent or unreadable. */
export function readSessionUser(): SessionUser | undefined {
  const raw = getCookie(USER_COOKIE);
  if (!raw) return undefined;
  try {
    const parsed: unknown = JSON.parse(decodeURIComponent(raw));
    if (parsed && typeof parsed === 'object' && typeof (parsed as SessionUser).id === 'string') {
      return parsed as SessionUser;
    }
  } catch {
    // A cookie that does not decode counts as no user summary.
  }
  return undefined;
}

export function hasUserCookie(): boolean {
  return getCookie(USER_COOKIE) !== undefined;
}

/** Parameters of the GraphQL WebSocket's connection: both cookies, or none at all. */
export function wsConnectionParams(): Record<string, string> | undefined {
  const token = getCookie(WS_ACCESS_TOKEN_COOKIE);
  const user = getCookie(USER_COOKIE);
  if (!token || user === undefined) return undefined;
  return { authorization: `Bearer ${token}`, user };
}

export function hasWsAccessToken(): boolean {
  return Boolean(getCookie(WS_ACCESS_TOKEN_COOKIE));
}
