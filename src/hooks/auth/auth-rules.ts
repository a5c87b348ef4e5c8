import { validateEmail } from '@/js/utils/validateEmail';

/** Which form field a message belongs under. */
export type AuthField = 'email' | 'password' | 'fullname' | 'confirm';

/** Each field holds false, the message shown under it, or true: flagged without a message of its own. */
export type AuthErrors = Record<AuthField, string | boolean>;

export const NO_AUTH_ERRORS: AuthErrors = { email: false, password: false, fullname: false, confirm: false };

/** Key of the e-mail's format problem, or false when the address is well formed. */
export function emailFormatProblem(email: string): 'auth.errors.emailEmpty' | 'auth.errors.emailInvalid' | false {
  const compact = email.replace(/\s+/g, '');
  if (compact === '') return 'auth.errors.emailEmpty';
  if (!validateEmail(compact)) return 'auth.errors.emailInvalid';
  return false;
}

/** First word is the first name; the rest is the last name, or one blank when there is none. */
export function splitFullName(fullname: string): { firstname: string; lastname: string } {
  const [firstname = '', ...rest] = fullname.trim().split(' ');
  return { firstname, lastname: rest.length > 0 ? rest.join(' ') : ' ' };
}

/** The full-name field as typed: every word starts upper case, the rest lower case. */
export function capitalizeWords(value: string): string {
  return value
    .split(' ')
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1).toLowerCase())
    .join(' ');
}

/** `overview` names no space; the text "undefined" names no invitation. */
export function routeSpace(project: string | undefined): string | undefined {
  return project && project !== 'overview' ? project : undefined;
}

export function routeInvited(invited: string | undefined): string | undefined {
  return invited && invited !== 'undefined' ? invited : undefined;
}

// A team label becomes part of a host name we navigate to, so only a plain DNS label is
// accepted; anything else falls back to the main application host.
const HOST_LABEL = /^[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$/i;

/**
 * Where a signed-in user lands: the current host on non-production origins, else the
 * team's own host under the platform's domain (`app` when the team has no label).
 */
export function teamHost(
  teamUrl: string | null | undefined,
  page: { host: string },
  options: { nonProduction: boolean; platformHost: string },
): string {
  if (options.nonProduction) return page.host;
  const domain = options.platformHost.split('.').slice(1).join('.');
  const label = teamUrl && HOST_LABEL.test(teamUrl) ? teamUrl.toLowerCase() : 'app';
  return `${label}.${domain}`;
}

/** The hand-over page for phones: token and e-mail first, then every incoming parameter. */
export function phoneRedirectPath(token: string, email: string, search: string): string {
  const query = new URLSearchParams({ token, email });
  for (const [key, value] of new URLSearchParams(search)) {
    if (key !== 'token' && key !== 'email') query.append(key, value);
  }
  return `/redirect?${query.toString()}`;
}

/** What a refused sign-in shows, and under which field. */
export type SignInRefusal =
  | { field: 'email'; key: 'auth.errors.invalidEmail' }
  | { field: 'password'; key: 'auth.errors.invalidPassword' }
  | { field: 'password'; key: 'auth.errors.tooManyAttempts'; minutes: number }
  | { field: 'password'; text: string };

const THROTTLED = 'Too many sign-in attempts';
const THROTTLE_MINUTES = /Try again in (\d+) minutes?/;

/**
 * An unknown address marks the e-mail field and a wrong password the password field. A
 * locked-out sign-in says so, with the wait: "Invalid password" there would send the user
 * guessing again even with the right password, each try prolonging nothing but confusion.
 */
export function signInRefusal(message: string): SignInRefusal {
  if (message.includes('No such user found')) return { field: 'email', key: 'auth.errors.invalidEmail' };
  if (message.includes(THROTTLED)) {
    const minutes = THROTTLE_MINUTES.exec(message);
    return minutes
      ? { field: 'password', key: 'auth.errors.tooManyAttempts', minutes: Number(minutes[1]) }
      : { field: 'password', text: message };
  }
  return { field: 'password', key: 'auth.errors.invalidPassword' };
}

// Single-use credentials that a mailed link carries; once spent they must not stay in the
// address bar, the history or the next page's address.
const LINK_CREDENTIALS = ['email', 'token'];

/** The query string without the mailed link's e-mail and token, "" when nothing is left. */
export function withoutLinkCredentials(search: string): string {
  const query = new URLSearchParams(search);
  for (const name of LINK_CREDENTIALS) query.delete(name);
  const rest = query.toString();
  return rest ? `?${rest}` : '';
}

export interface SocialState {
  project?: string;
  invited?: string;
  updated?: string;
  authType: 'signin';
  redirectUri: string;
  platform: string;
  queryParams: Record<string, string>;
}

/** Base64 of the state's JSON as UTF-8, so names with accents survive the trip. */
export function encodeSocialState(state: SocialState): string {
  const bytes = new TextEncoder().encode(JSON.stringify(state));
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return btoa(binary);
}

export function socialSignInUrl(httpServer: string, provider: 'google' | 'apple', state: SocialState): string {
  return `${httpServer}api/oauth/${provider}/start?state=${encodeURIComponent(encodeSocialState(state))}`;
}
