import { colorsIcon } from '@/js/types';

/** How long a connected editor waits for the first sync before it opens anyway. */
export const SYNC_TIMEOUT_MS = 5000;
/** The shared document's XML fragment that the editor binds to. */
export const DOCUMENT_FRAGMENT = 'document-store';
/** The room of an editor whose record does not exist yet. */
export const TEMP_ROOM = 'temp';
const NO_USER_COLOR = '#5030E5';

/** The collaboration endpoint: the configured server with its trailing slashes removed. */
export function collaborationEndpoint(server: string): string {
  return `${server.replace(/\/+$/, '')}/collaboration`;
}

/** The room's socket address with the sign-in token, as the provider opens it. */
export function collaborationUrl(server: string, room: string, token: string): string {
  return `${collaborationEndpoint(server)}/${room}?token=${encodeURIComponent(token)}`;
}

/** A user's cursor colour: the same for a user on every screen and in every browser. */
export function userColor(userId: string | null | undefined): string {
  if (!userId) return NO_USER_COLOR;
  let sum = 0;
  for (let i = 0; i < userId.length; i++) sum += userId.charCodeAt(i);
  return colorsIcon((sum % 12) + 1);
}

/** The name shown beside a user's cursor. */
export function awarenessName(user: { firstname?: string | null; lastname?: string | null } | null | undefined): string {
  return [user?.firstname ?? '', user?.lastname ?? ''].join(' ').trim();
}
