import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import WebSocket from 'ws';
import * as Y from 'yjs';
import { WebsocketProvider } from 'y-websocket';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { PASSWORD, freePort, registeredAccount, startServer, type RunningServer } from './support';

// Collaboration rooms of the real service, driven by the y-websocket provider that the editor
// uses, in Node (no browser): convergence, late joiners, durability across a restart, and the
// refusals that end a provider's reconnecting.

let server: RunningServer;
let port: number;
let dataDir: string;
const providers: WebsocketProvider[] = [];

beforeAll(async () => {
  port = await freePort();
  dataDir = await mkdtemp(join(tmpdir(), 'brisklane-rooms-'));
  server = await startServer({ port, dataDir });
});

afterAll(async () => {
  for (const provider of providers) provider.destroy();
  await server?.stop();
  await rm(dataDir, { recursive: true, force: true });
});

/** One signed-in session talking GraphQL with its own cookies. */
class Session {
  private cookies = new Map<string, string>();

  async gql<T = Record<string, unknown>>(query: string, variables: Record<string, unknown> = {}): Promise<T> {
    const response = await fetch(`${server.url}/graphql`, {
      method: 'POST',
      headers: {
        'Content-Type': 'application/json',
        Cookie: [...this.cookies].map(([name, value]) => `${name}=${value}`).join('; '),
      },
      body: JSON.stringify({ query, variables }),
    });
    for (const line of response.headers.getSetCookie()) {
      const [pair] = line.split(';');
      const eq = pair.indexOf('=');
      this.cookies.set(pair.slice(0, eq).trim(), pair.slice(eq + 1));
    }
    const answer = (await response.json()) as { data?: T; errors?: { message: string }[] };
    if (answer.errors?.length) throw new Error(answer.errors.map((e) => e.message).join('; '));
    return answer.data as T;
  }

  /** The `ws-access-token` cookie, as the client reads it. */
  get token(): string {
    return decodeURIComponent(this.cookies.get('ws-access-token') ?? '');
  }
}

async function signIn(email: string): Promise<Session> {
  const session = new Session();
  await session.gql('mutation ($email: String!, $password: String) { login(email: $email, password: $password) { token } }', {
    email,
    password: PASSWORD,
  });
  expect(session.token).not.toBe('');
  return session;
}

/** A team, a space and a task of the session's user: the task's description is the room. */
async function taskRoom(session: Session, name: string): Promise<string> {
  await session.gql('mutation ($name: String) { setTeam(name: $name) { id } }', { name: `${name} team` });
  const { setProject } = await session.gql<{ setProject: { id: string } }>(
    'mutation ($name: String!) { setProject(name: $name) { id } }',
    {
      name: `${name} space`,
    },
  );
  const { setTask } = await session.gql<{ setTask: { id: string } }>(
    'mutation ($name: String!, $project: ID) { setTask(name: $name, project: $project) { id } }',
    {
      name: `${name} task`,
      project: setProject.id,
    },
  );
  return setTask.id;
}

function connect(room: string, token: string, doc = new Y.Doc()): WebsocketProvider {
  const provider = new WebsocketProvider(`ws://127.0.0.1:${port}/collaboration`, room, doc, {
    params: { token },
    WebSocketPolyfill: WebSocket as unknown as typeof globalThis.WebSocket,
    // Providers of one process would otherwise also talk over a broadcast channel.
    disableBc: true,
  });
  providers.push(provider);
  return provider;
}

async function until(what: string, condition: () => boolean, timeoutMs = 10_000) {
  const deadline = Date.now() + timeoutMs;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`Timed out waiting until ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

const synced = (provider: WebsocketProvider) => until('the provider is synced', () => provider.synced);
const text = (provider: WebsocketProvider) => provider.doc.getText('t').toString();

/** What a raw socket receives before the service closes it: its first message and close code. */
function refusal(room: string, token: string): Promise<{ message: Uint8Array; code: number; reason: string }> {
  return new Promise((resolve, reject) => {
    const socket = new WebSocket(`ws://127.0.0.1:${port}/collaboration/${room}?token=${encodeURIComponent(token)}`);
    let message = new Uint8Array();
    socket.on('message', (data: Buffer) => {
      if (message.length === 0) message = new Uint8Array(data);
    });
    socket.on('close', (code, reason) => resolve({ message, code, reason: reason.toString() }));
    socket.on('error', reject);
  });
}

let annEmail: string;
let ann: Session;
let zed: Session;
let annRoom: string;

describe('collaboration rooms', () => {
  beforeAll(async () => {
    annEmail = await registeredAccount(server, { firstname: 'Ann' });
    ann = await signIn(annEmail);
    zed = await signIn(await registeredAccount(server, { firstname: 'Zed' }));
    annRoom = await taskRoom(ann, 'Ann');
    await taskRoom(zed, 'Zed');
  });

  it('lets two providers edit one room until they agree, and brings a later one up to date', async () => {
    const a = connect(annRoom, ann.token);
    const b = connect(annRoom, ann.token);
    await Promise.all([synced(a), synced(b)]);
    a.doc.getText('t').insert(0, 'hello ');
    b.doc.getText('t').insert(0, 'world');
    await until('both hold both edits', () => text(a).length === 11 && text(a) === text(b));

    const c = connect(annRoom, ann.token);
    await synced(c);
    expect(text(c)).toBe(text(a));
    // Presence reaches the others, and leaves with its connection.
    c.awareness.setLocalStateField('user', { name: 'Ann Test', color: '#05d6a2' });
    await until('a sees c', () => a.awareness.getStates().has(c.doc.clientID));
    c.destroy();
    await until('a no longer sees c', () => !a.awareness.getStates().has(c.doc.clientID));
  });

  it('refuses a member of another team, and an unknown room, alike, and the provider stops', async () => {
    const foreign = await refusal(annRoom, zed.token);
    const unknown = await refusal('0123456789abcdef01234567', zed.token);
    // messageAuth, permission denied, then the reason.
    expect([...foreign.message.slice(0, 2)]).toEqual([2, 0]);
    expect(new TextDecoder().decode(foreign.message.slice(3))).toBe('No access to this room');
    expect(foreign.code).toBeGreaterThanOrEqual(4400);
    expect(foreign.code).toBeLessThan(4500);
    expect(unknown).toEqual(foreign);

    const unsigned = await refusal(annRoom, 'not-a-token');
    expect([...unsigned.message.slice(0, 2)]).toEqual([2, 0]);
    expect(unsigned.code).toBeGreaterThanOrEqual(4400);
    expect(unsigned.code).toBeLessThan(4500);

    const provider = connect(annRoom, zed.token);
    const closed = new Promise<{ code: number }>((resolve) => provider.on('closed', (event) => resolve(event)));
    expect((await closed).code).toBe(foreign.code);
    await new Promise((r) => setTimeout(r, 600));
    expect(provider.shouldConnect).toBe(false);
    expect(provider.ws).toBeNull();
    expect(provider.doc.getText('t').toString()).toBe('');
  });

  it('closes the room socket of a session that signs out, and only that one', async () => {
    const other = await signIn(annEmail);
    const staying = connect(annRoom, ann.token);
    const leaving = connect(annRoom, other.token);
    await Promise.all([synced(staying), synced(leaving)]);
    const closed = new Promise<{ code: number }>((resolve) => leaving.on('closed', (event) => resolve(event)));
    await other.gql('mutation { logout }');
    const { code } = await closed;
    expect(code).toBeGreaterThanOrEqual(4400);
    expect(code).toBeLessThan(4500);
    expect(staying.wsconnected).toBe(true);
  });

  it('loses nothing it relayed when the service stops in the middle of editing', async () => {
    const a = connect(annRoom, ann.token);
    const b = connect(annRoom, ann.token);
    await Promise.all([synced(a), synced(b)]);
    for (let i = 0; i < 40; i++) a.doc.getText('t').insert(text(a).length, `${i % 10}`);
    // Relayed means stored: once b holds it, it must survive.
    await until('b holds every edit', () => text(b) === text(a));
    const expected = text(a);
    await server.stop();
    a.destroy();
    b.destroy();
    server = await startServer({ port, dataDir });
    const later = connect(annRoom, ann.token);
    await synced(later);
    expect(text(later)).toBe(expected);
  });
});
