import type { GraphQLFormattedError } from 'graphql';

const EXPIRY_MARKERS = ['No access token', 'Token expired or invalid', 'jwt expired', 'JWT expired', 'token has expired'];
const EXPIRY_MARKERS_ANY_CASE = ['token expired', 'expired token'];

export const NO_ACCESS_TOKEN = 'No access token';
export const INVALID_REFRESH_TOKEN = 'Invalid refresh token';

export function isTokenExpiredMessage(message: string): boolean {
  if (EXPIRY_MARKERS.some((marker) => message.includes(marker))) return true;
  const lower = message.toLowerCase();
  return EXPIRY_MARKERS_ANY_CASE.some((marker) => lower.includes(marker));
}

/** Meeting rooms admit guests without a session, so session errors there are not acted on. */
export function isMeetingRoom(pathname: string): boolean {
  return pathname.includes('meetingroom');
}

const TRANSIENT_ROOT_FIELDS = new Set(['lastViewed', 'getMessages', 'getFolder']);

/** Errors the service is known to give while a record is still being written elsewhere. */
export function isTransientError(error: Pick<GraphQLFormattedError, 'message' | 'path'>): boolean {
  const root = error.path?.[0];
  if (typeof root !== 'string') return false;
  if (TRANSIENT_ROOT_FIELDS.has(root)) return true;
  return root === 'getTask' && (error.message.includes('Wrong Task') || error.message.includes('non-nullable'));
}
