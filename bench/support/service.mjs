// What the service benchmarks share: the built service started on loopback over a fresh data
// folder with one member signed in and a space of their own, and the process figures they read.
import { spawn } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const SERVER_BINARY = resolve(ROOT, process.env.BRISKLANE_SERVER_BINARY ?? 'build/server/brisklane-server');
const PASSWORD = 'correct-horse-9';

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
export const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

export function freePort() {
  return new Promise((done) => {
    const probe = createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

/** User plus system CPU time the process has used, in seconds. */
export function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

export function rssMiB(pid) {
  const line = readFileSync(`/proc/${pid}/status`, 'utf8')
    .split('\n')
    .find((l) => l.startsWith('VmRSS:'));
  return Number(line.split(/\s+/)[1]) / 1024;
}

async function waitUntilAnswering(url) {
  for (let i = 0; ; i++) {
    try {
      await fetch(`${url}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: '{"query":"{__typename}"}',
      });
      return;
    } catch {
      if (i > 100) throw new Error('the service did not start');
      await sleep(100);
    }
  }
}

/** A GraphQL caller that keeps the cookies the service sets, as a browser would. */
function cookieClient(url) {
  const cookies = new Map();
  const gql = async (query, variables = {}) => {
    const response = await fetch(`${url}/graphql`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Cookie: [...cookies].map(([k, v]) => `${k}=${v}`).join('; ') },
      body: JSON.stringify({ query, variables }),
    });
    for (const line of response.headers.getSetCookie()) {
      const [pair] = line.split(';');
      const eq = pair.indexOf('=');
      cookies.set(pair.slice(0, eq).trim(), pair.slice(eq + 1));
    }
    const answer = await response.json();
    if (answer.errors) throw new Error(JSON.stringify(answer.errors));
    return answer.data;
  };
  return { gql, cookies };
}

let signUps = 0;

/** The address verification link the service wrote to its outbox for `email`. */
async function verificationLink(dataDir, email) {
  const outbox = join(dataDir, 'outbox');
  for (let attempt = 0; attempt < 100; attempt++) {
    const files = (() => {
      try {
        return readdirSync(outbox);
      } catch {
        return [];
      }
    })();
    for (const file of files) {
      const text = readFileSync(join(outbox, file), 'utf8');
      const link = text.includes(email) && /https?:\/\/\S+\/signup\/verify\?\S+/.exec(text);
      if (link) return new URL(link[0]);
    }
    await sleep(100);
  }
  throw new Error(`no verification mail to ${email}`);
}

/**
 * A new account with its address verified (invitations to it then turn into membership), signed
 * in: its GraphQL caller, cookies and e-mail address.
 */
async function signedUpClient(url, dataDir, firstname) {
  const client = cookieClient(url);
  const email = `bench${Date.now()}-${++signUps}@example.com`;
  await client.gql(
    'mutation ($f: String, $e: String, $p: String) { setUserBasic(firstname: $f, lastname: "User", email: $e, password: $p) { token } }',
    { f: firstname, e: email, p: PASSWORD },
  );
  const link = await verificationLink(dataDir, email);
  await client.gql('query ($e: String!, $t: String!) { verifyAccount(email: $e, token: $t) { token } }', {
    e: link.searchParams.get('email'),
    t: link.searchParams.get('token'),
  });
  await client.gql('mutation ($e: String!, $p: String) { login(email: $e, password: $p) { token } }', {
    e: email,
    p: PASSWORD,
  });
  return { ...client, email };
}

/**
 * A second member of the bench team, signed in. `id` is their user id; `token` and `user` are
 * their socket access token and user cookie.
 */
export async function addTeamMember(service, firstname) {
  const member = await signedUpClient(service.url, service.dataDir, firstname);
  await service.gql('mutation ($e: String) { addUserTeam(email: $e) { id } }', { e: member.email });
  const { getUser } = await member.gql('{ getUser { id } }');
  await member.gql('mutation ($t: ID!, $u: ID) { updateTeam(team: $t, user: $u) { id } }', {
    t: service.team,
    u: getUser.id,
  });
  return {
    id: getUser.id,
    gql: member.gql,
    token: decodeURIComponent(member.cookies.get('ws-access-token')),
    user: member.cookies.get('user'),
  };
}

/**
 * Starts the service, signs a new member up and in, and gives them a team and a space.
 * `team` and `space` are their ids; `token` is the socket access token; `dataDir` holds its
 * database; `stop()` ends the service and removes its data.
 */
export async function startBenchService(name) {
  const port = await freePort();
  const dataDir = mkdtempSync(join(tmpdir(), `brisklane-bench-${name}-`));
  const child = spawn(
    SERVER_BINARY,
    ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--client-dir', join(ROOT, 'dist'), '--log-level', 'warn'],
    { stdio: ['ignore', 'ignore', 'inherit'] },
  );
  // A service that ends on its own has crashed: say how, since the benchmark itself only sees
  // a dropped connection.
  const exited = new Promise((r) => child.once('exit', r));
  let stopping = false;
  child.once('exit', (code, signal) => {
    if (!stopping) console.error(`the service ended unexpectedly (${signal ?? `exit status ${code}`})`);
  });
  const url = `http://127.0.0.1:${port}`;
  await waitUntilAnswering(url);
  const { gql, cookies, email } = await signedUpClient(url, dataDir, 'Bench');
  const { setTeam } = await gql('mutation { setTeam(name: "Bench") { id } }');
  const { setProject } = await gql('mutation { setProject(name: "Bench") { id } }');
  return {
    port,
    url,
    pid: child.pid,
    dataDir,
    gql,
    email,
    team: setTeam.id,
    space: setProject.id,
    token: decodeURIComponent(cookies.get('ws-access-token')),
    user: cookies.get('user'),
    async stop() {
      stopping = true;
      child.kill('SIGTERM');
      await exited;
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}
