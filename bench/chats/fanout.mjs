// Chat fan-out benchmark: one message in a space reaches every socket subscribed to its chat.
//
//   node bench/chats/fanout.mjs        # BENCH_SOCKETS=1000 BENCH_MESSAGES=20 to change it
//
// Starts the built service on loopback over a fresh data folder, signs one member in, opens
// BENCH_SOCKETS graphql-transport-ws sockets each subscribed to subMessage, then sends
// BENCH_MESSAGES messages to the space one after another. For each message it records the time
// from sending the mutation to each socket's arrival; prints p50/p99 over all arrivals, the
// time until the last socket had each message (p50/p99), and the service's CPU.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import WebSocket from 'ws';

const ROOT = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const SERVER_BINARY = resolve(ROOT, process.env.BRISKLANE_SERVER_BINARY ?? 'build/server/brisklane-server');
const SOCKETS = Number(process.env.BENCH_SOCKETS ?? 1000);
const MESSAGES = Number(process.env.BENCH_MESSAGES ?? 20);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];

function freePort() {
  return new Promise((done) => {
    const probe = createServer();
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => done(port));
    });
  });
}

function cpuSeconds(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return (Number(fields[11]) + Number(fields[12])) / 100;
}

async function startService() {
  const port = await freePort();
  const dataDir = mkdtempSync(join(tmpdir(), 'brisklane-bench-chats-'));
  const child = spawn(
    SERVER_BINARY,
    ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--client-dir', join(ROOT, 'dist'), '--log-level', 'warn'],
    { stdio: ['ignore', 'ignore', 'inherit'] },
  );
  const url = `http://127.0.0.1:${port}`;
  for (let i = 0; ; i++) {
    try {
      await fetch(`${url}/graphql`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: '{"query":"{__typename}"}',
      });
      break;
    } catch {
      if (i > 100) throw new Error('the service did not start');
      await sleep(100);
    }
  }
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
  const email = `bench${Date.now()}@example.com`;
  const password = 'correct-horse-9';
  await gql(
    'mutation ($e: String, $p: String) { setUserBasic(firstname: "Bench", lastname: "User", email: $e, password: $p) { token } }',
    { e: email, p: password },
  );
  await gql('mutation ($e: String!, $p: String) { login(email: $e, password: $p) { token } }', { e: email, p: password });
  await gql('mutation { setTeam(name: "Bench") { id } }');
  const { setProject } = await gql('mutation { setProject(name: "Bench") { id } }');
  return {
    port,
    pid: child.pid,
    gql,
    space: setProject.id,
    init: {
      authorization: `Bearer ${decodeURIComponent(cookies.get('ws-access-token'))}`,
      user: cookies.get('user'),
    },
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => child.once('exit', r));
      rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

/** A socket subscribed to subMessage; `onMessage(id)` sees each arriving message id. */
function subscribe(service, onMessage) {
  return new Promise((done, fail) => {
    const ws = new WebSocket(`ws://127.0.0.1:${service.port}/graphql`, 'graphql-transport-ws');
    ws.once('error', fail);
    ws.once('open', () => ws.send(JSON.stringify({ type: 'connection_init', payload: service.init })));
    ws.on('message', (data) => {
      const frame = JSON.parse(String(data));
      if (frame.type === 'connection_ack') {
        ws.send(
          JSON.stringify({
            id: '1',
            type: 'subscribe',
            payload: { query: 'subscription SubMessage { subMessage { id body author { id } project { id } } }' },
          }),
        );
        // A pong after the subscribe proves the subscription is in place.
        ws.send(JSON.stringify({ type: 'ping' }));
      } else if (frame.type === 'pong') {
        done(ws);
      } else if (frame.type === 'next') {
        onMessage(frame.payload.data.subMessage.id);
      } else if (frame.type === 'error') {
        fail(new Error(JSON.stringify(frame.payload)));
      }
    });
  });
}

const body = (text) =>
  JSON.stringify([{ id: 'b', type: 'paragraph', props: {}, content: [{ type: 'text', text, styles: {} }], children: [] }]);

async function main() {
  const service = await startService();
  try {
    const arrivals = new Map(); // message id → arrival times
    const sockets = [];
    for (let i = 0; i < SOCKETS; i++) {
      sockets.push(
        await subscribe(service, (id) => {
          const list = arrivals.get(id) ?? [];
          list.push(performance.now());
          arrivals.set(id, list);
        }),
      );
    }
    const perArrival = [];
    const untilLast = [];
    const cpuBefore = cpuSeconds(service.pid);
    const started = performance.now();
    for (let n = 0; n < MESSAGES; n++) {
      const sentAt = performance.now();
      const { setMessage } = await service.gql(
        'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", project: $p) { id } }',
        { b: body(`message ${n}`), p: service.space },
      );
      for (let wait = 0; (arrivals.get(setMessage.id)?.length ?? 0) < SOCKETS; wait++) {
        if (wait > 3000) throw new Error(`message ${n} reached ${arrivals.get(setMessage.id)?.length ?? 0} sockets`);
        await sleep(2);
      }
      const times = arrivals.get(setMessage.id).map((t) => t - sentAt);
      perArrival.push(...times);
      untilLast.push(Math.max(...times));
    }
    const cpu = cpuSeconds(service.pid) - cpuBefore;
    const wall = (performance.now() - started) / 1000;
    perArrival.sort((a, b) => a - b);
    untilLast.sort((a, b) => a - b);
    const ms = (v) => `${v.toFixed(1)} ms`;
    console.log(`chat fan-out: ${MESSAGES} messages to ${SOCKETS} subscribed sockets of one space`);
    console.log(`  delivery per socket   p50 ${ms(percentile(perArrival, 50))}  p99 ${ms(percentile(perArrival, 99))}`);
    console.log(`  until the last socket p50 ${ms(percentile(untilLast, 50))}  p99 ${ms(percentile(untilLast, 99))}`);
    console.log(`  service CPU ${(cpu / wall).toFixed(2)} of one core over ${wall.toFixed(1)} s`);
    for (const ws of sockets) ws.terminate();
  } finally {
    await service.stop();
  }
}

await main();
