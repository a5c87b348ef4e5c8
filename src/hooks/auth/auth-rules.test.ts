import { describe, expect, it } from 'vitest';
import {
  capitalizeWords,
  emailFormatProblem,
  encodeSocialState,
  phoneRedirectPath,
  routeInvited,
  routeSpace,
  signInRefusal,
  splitFullName,
  teamHost,
  withoutLinkCredentials,
} from './auth-rules';

describe('auth field rules', () => {
  it.each([
    ['', 'auth.errors.emailEmpty'],
    ['   \t', 'auth.errors.emailEmpty'],
    ['jane@', 'auth.errors.emailInvalid'],
    ['jane.example.com', 'auth.errors.emailInvalid'],
    [' jane@example.com ', false],
    ['ja ne@example.com', false],
  ])('e-mail %j → %s', (email, expected) => {
    expect(emailFormatProblem(email)).toBe(expected);
  });

  it.each([
    ['Jane', { firstname: 'Jane', lastname: ' ' }],
    ['  Jane  ', { firstname: 'Jane', lastname: ' ' }],
    ['Jane Mary Doe', { firstname: 'Jane', lastname: 'Mary Doe' }],
  ])('full name %j splits into %j', (fullname, expected) => {
    expect(splitFullName(fullname)).toEqual(expected);
  });

  it.each([
    ['jane doe', 'Jane Doe'],
    ['JANE mcDONALD', 'Jane Mcdonald'],
    ['jane ', 'Jane '],
    ['élodie', 'Élodie'],
  ])('capitalises %j as %j while typing', (typed, shown) => {
    expect(capitalizeWords(typed)).toBe(shown);
  });

  it('treats "overview" as no space and the text "undefined" as no invitation', () => {
    expect([routeSpace('overview'), routeSpace('65a1b2c3d4e5f60718293a4b'), routeSpace(undefined)]).toEqual([
      undefined,
      '65a1b2c3d4e5f60718293a4b',
      undefined,
    ]);
    expect([routeInvited('undefined'), routeInvited('i1')]).toEqual([undefined, 'i1']);
  });

  it.each([
    ['No such user found', { field: 'email', key: 'auth.errors.invalidEmail' }],
    ['GraphQL error: No such user found.', { field: 'email', key: 'auth.errors.invalidEmail' }],
    ['Invalid password', { field: 'password', key: 'auth.errors.invalidPassword' }],
    ['Too many attempts', { field: 'password', key: 'auth.errors.invalidPassword' }],
    // A locked-out address says so, with the wait, whatever the password was.
    [
      'Too many sign-in attempts. Try again in 15 minutes.',
      { field: 'password', key: 'auth.errors.tooManyAttempts', minutes: 15 },
    ],
    ['Too many sign-in attempts. Try again in 1 minute.', { field: 'password', key: 'auth.errors.tooManyAttempts', minutes: 1 }],
    ['Too many sign-in attempts. Later.', { field: 'password', text: 'Too many sign-in attempts. Later.' }],
  ])('sign-in error %j shows %j', (message, refusal) => {
    expect(signInRefusal(message)).toEqual(refusal);
  });

  it.each([
    ['?email=a%40b.c&token=t1', ''],
    ['?token=t1&invite=9&email=a%40b.c', '?invite=9'],
    ['', ''],
  ])('a spent link %j carries %j on to the next page', (search, rest) => {
    expect(withoutLinkCredentials(search)).toBe(rest);
  });
});

describe('where a signed-in user lands', () => {
  const production = { nonProduction: false, platformHost: 'app.brisklane.com' };
  it.each([
    ['acme', production, 'acme.brisklane.com'],
    [null, production, 'app.brisklane.com'],
    // A label that is not a plain host label must not steer the browser elsewhere.
    ['evil.com/x', production, 'app.brisklane.com'],
    ['attacker.example#', production, 'app.brisklane.com'],
    ['acme', { ...production, nonProduction: true }, 'localhost:3000'],
  ])('team %j → %s', (label, options, host) => {
    expect(teamHost(label, { host: 'localhost:3000' }, options)).toBe(host);
  });

  it('sends phones to the hand-over page with token and e-mail first, then the incoming parameters', () => {
    expect(phoneRedirectPath('t/1+2', 'a+b@c.io', '?invite=9&x=a%20b')).toBe(
      '/redirect?token=t%2F1%2B2&email=a%2Bb%40c.io&invite=9&x=a+b',
    );
    // Incoming token or e-mail never override the fresh ones.
    expect(phoneRedirectPath('new', 'a@b.io', '?token=old&email=x@y.io')).toBe('/redirect?token=new&email=a%40b.io');
  });

  it('encodes the social sign-in state as Base64 of its UTF-8 JSON', () => {
    const state = {
      project: 'p1',
      authType: 'signin' as const,
      redirectUri: 'http://localhost:3000/redirect',
      platform: 'desktop',
      queryParams: { name: 'Zoë' },
    };
    const decoded = new TextDecoder().decode(Uint8Array.from(atob(encodeSocialState(state)), (c) => c.charCodeAt(0)));
    expect(JSON.parse(decoded)).toEqual(state);
  });
});
