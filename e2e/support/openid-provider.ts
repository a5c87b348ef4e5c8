import { createHash, generateKeyPairSync, randomBytes, sign, type KeyObject } from 'node:crypto';
import { createServer, type IncomingMessage, type Server, type ServerResponse } from 'node:http';
import type { AddressInfo } from 'node:net';

/** The person the fake provider signs in, whoever asks. */
export interface ProviderAccount {
  sub: string;
  email: string;
  givenName: string;
  familyName: string;
  emailVerified?: boolean;
}

export interface FakeOpenIdProvider {
  /** Base address without a trailing slash. */
  url: string;
  issuer: string;
  /** The service options that point its Google sign-in here. */
  googleArgs(clientId?: string): string[];
  /** Who the next sign-in approves. */
  setAccount(account: ProviderAccount): void;
  /** How many codes were exchanged, and whether each showed the right PKCE verifier. */
  exchanges: Array<{ verifierMatched: boolean }>;
  /** What its calendar API lists: calendarList items, and the events items of each calendar. */
  setCalendars(items: Array<Record<string, unknown>>): void;
  setEvents(calendarId: string, items: Array<Record<string, unknown>>): void;
  stop(): Promise<void>;
}

const base64url = (data: Buffer | string) => Buffer.from(data).toString('base64url');

function readBody(request: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    let body = '';
    request.on('data', (chunk: Buffer) => {
      body += chunk.toString();
    });
    request.on('end', () => resolve(body));
    request.on('error', reject);
  });
}

function idToken(key: KeyObject, claims: Record<string, unknown>): string {
  const signedPart = `${base64url(JSON.stringify({ alg: 'RS256', kid: 'test-key', typ: 'JWT' }))}.${base64url(JSON.stringify(claims))}`;
  return `${signedPart}.${base64url(sign('sha256', Buffer.from(signedPart), key))}`;
}

/**
 * A tiny OpenID provider on loopback that approves every sign-in at once: the authorization
 * address sends the browser straight back with a code, the token address swaps the code
 * (checking the PKCE verifier) for an RS256 ID token carrying the request's nonce.
 */
export async function startOpenIdProvider(): Promise<FakeOpenIdProvider> {
  const { privateKey, publicKey } = generateKeyPairSync('rsa', { modulusLength: 2048 });
  const jwk = { ...publicKey.export({ format: 'jwk' }), kid: 'test-key', alg: 'RS256', use: 'sig' };
  let account: ProviderAccount = { sub: 'sub-1', email: 'someone@example.com', givenName: 'Some', familyName: 'One' };
  const codes = new Map<string, { clientId: string; redirectUri: string; nonce: string; challenge: string }>();
  const exchanges: Array<{ verifierMatched: boolean }> = [];
  let calendars: Array<Record<string, unknown>> = [];
  const events = new Map<string, Array<Record<string, unknown>>>();
  const accessToken = randomBytes(16).toString('hex');
  let issuer = '';

  // Google's calendar API, as far as the service reads it; only this provider's token opens it.
  const serveCalendar = (request: IncomingMessage, url: URL, response: ServerResponse) => {
    if (request.headers.authorization !== `Bearer ${accessToken}`) {
      response.writeHead(401, { 'Content-Type': 'application/json' }).end('{"error":{"code":401}}');
      return;
    }
    const json = (body: unknown) => response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(body));
    if (url.pathname === '/calendar/v3/users/me/calendarList') return json({ items: calendars });
    const match = /^\/calendar\/v3\/calendars\/([^/]+)\/events$/.exec(url.pathname);
    if (match) return json({ items: events.get(decodeURIComponent(match[1])) ?? [] });
    response.writeHead(404).end();
  };

  const server: Server = createServer((request, response) => {
    void (async () => {
      const url = new URL(request.url ?? '/', issuer);
      if (url.pathname.startsWith('/calendar/v3/')) {
        serveCalendar(request, url, response);
        return;
      }
      if (url.pathname === '/authorize') {
        const code = randomBytes(16).toString('hex');
        const redirectUri = url.searchParams.get('redirect_uri') ?? '';
        codes.set(code, {
          clientId: url.searchParams.get('client_id') ?? '',
          redirectUri,
          nonce: url.searchParams.get('nonce') ?? '',
          challenge: url.searchParams.get('code_challenge') ?? '',
        });
        const back = new URL(redirectUri);
        back.searchParams.set('code', code);
        back.searchParams.set('state', url.searchParams.get('state') ?? '');
        response.writeHead(302, { Location: back.toString() }).end();
        return;
      }
      if (url.pathname === '/jwks') {
        response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify({ keys: [jwk] }));
        return;
      }
      if (url.pathname === '/token' && request.method === 'POST') {
        const form = new URLSearchParams(await readBody(request));
        const grant = codes.get(form.get('code') ?? '');
        codes.delete(form.get('code') ?? '');
        if (!grant || grant.redirectUri !== form.get('redirect_uri') || grant.clientId !== form.get('client_id')) {
          response.writeHead(400, { 'Content-Type': 'application/json' }).end('{"error":"invalid_grant"}');
          return;
        }
        const verifierMatched =
          base64url(
            createHash('sha256')
              .update(form.get('code_verifier') ?? '')
              .digest(),
          ) === grant.challenge;
        exchanges.push({ verifierMatched });
        const now = Math.floor(Date.now() / 1000);
        const token = idToken(privateKey, {
          iss: issuer,
          aud: grant.clientId,
          sub: account.sub,
          email: account.email,
          email_verified: account.emailVerified ?? true,
          given_name: account.givenName,
          family_name: account.familyName,
          nonce: grant.nonce,
          iat: now,
          exp: now + 600,
        });
        response.writeHead(200, { 'Content-Type': 'application/json' }).end(
          JSON.stringify({
            id_token: token,
            token_type: 'Bearer',
            access_token: accessToken,
            refresh_token: 'e2e-refresh',
            expires_in: 3600,
          }),
        );
        return;
      }
      response.writeHead(404).end();
    })();
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  issuer = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;

  return {
    url: issuer,
    issuer,
    googleArgs: (clientId = 'e2e-client') => [
      '--google-client-id',
      clientId,
      '--google-client-secret',
      'e2e-secret',
      '--google-issuer',
      issuer,
      '--google-authorization-endpoint',
      `${issuer}/authorize`,
      '--google-token-endpoint',
      `${issuer}/token`,
      '--google-jwks-uri',
      `${issuer}/jwks`,
      '--google-calendar-api',
      `${issuer}/calendar/v3`,
    ],
    setAccount: (next) => {
      account = next;
    },
    exchanges,
    setCalendars: (items) => {
      calendars = items;
    },
    setEvents: (calendarId, items) => {
      events.set(calendarId, items);
    },
    stop: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}
