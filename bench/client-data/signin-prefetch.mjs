// Sign-in to prefetch benchmark: Chromium against the real service on loopback. Measures
// from the click on "Sign In" until every stage-1 prefetch query of the home screen has
// been answered, for fresh accounts in fresh browser contexts, and prints the figures.
//
//   node bench/client-data/signin-prefetch.mjs      (BENCH_RUNS=10 by default)
//
// Needs build/server/brisklane-server and dist/ (./scripts/build-native.sh, ./scripts/build-client.sh).
import { spawn } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const binary = join(root, 'build/server/brisklane-server');
const RUNS = Number(process.env.BENCH_RUNS ?? 10);
const PASSWORD = 'correct-horse-9';
// Stage 1 on /overview: the session's records, the chat lists and the home screen's lists.
const STAGE_ONE = [
  'GetUser',
  'GetTeam',
  'GetProjects',
  'GetUsers',
  'GetPrivats',
  'GetTasksChat',
  'GetFiles',
  'GetWalls',
  'GetTasksNew',
];

if (!existsSync(binary) || !existsSync(join(root, 'dist/index.html'))) {
  console.error('Build the service and the client first.');
  process.exit(1);
}

const port = await new Promise((done) => {
  const probe = createServer();
  probe.listen(0, '127.0.0.1', () => {
    const { port: p } = probe.address();
    probe.close(() => done(p));
  });
});
const dataDir = await mkdtemp(join(tmpdir(), 'bench-signin-'));
const url = `http://127.0.0.1:${port}`;
const service = spawn(
  binary,
  ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--client-dir', join(root, 'dist'), '--log-level', 'warn'],
  {
    stdio: 'ignore',
  },
);
const browserServer = await chromium.launchServer({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--disable-quic',
  ],
});

async function graphql(query, variables) {
  const response = await fetch(`${url}/graphql`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ query, variables }),
  });
  return response.json();
}

async function waitForService() {
  for (let i = 0; i < 200; i += 1) {
    try {
      if ((await fetch(`${url}/`)).ok) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('the service did not start');
}

async function oneRun(browser, run) {
  const email = `bench${Date.now()}-${run}@example.com`;
  const created = await graphql(
    'mutation ($email: String, $password: String) { setUserBasic(firstname: "Bench", lastname: "Mark", email: $email, password: $password) { token } }',
    { email, password: PASSWORD },
  );
  if (created.errors) throw new Error(JSON.stringify(created.errors));
  const context = await browser.newContext();
  const page = await context.newPage();
  const answered = new Map();
  page.on('response', (response) => {
    const request = response.request();
    if (request.method() !== 'POST') return;
    try {
      const body = JSON.parse(request.postData() ?? 'null');
      for (const op of Array.isArray(body) ? body : [body]) {
        if (op?.operationName && !answered.has(op.operationName)) answered.set(op.operationName, performance.now());
      }
    } catch {
      // not GraphQL
    }
  });
  await page.goto(`${url}/signin`);
  await page.getByPlaceholder('Enter your email').fill(email);
  await page.getByPlaceholder('Enter your password').fill(PASSWORD);
  const start = performance.now();
  await page.getByRole('button', { name: 'Sign In' }).click();
  const deadline = start + 30_000;
  while (STAGE_ONE.some((op) => !answered.has(op))) {
    if (performance.now() > deadline) throw new Error(`missing ${STAGE_ONE.filter((op) => !answered.has(op))}`);
    await new Promise((r) => setTimeout(r, 5));
  }
  const end = Math.max(...STAGE_ONE.map((op) => answered.get(op)));
  await context.close();
  return end - start;
}

try {
  await waitForService();
  const browser = await chromium.connect(browserServer.wsEndpoint());
  await oneRun(browser, 'warm-up');
  const times = [];
  for (let run = 0; run < RUNS; run += 1) times.push(await oneRun(browser, run));
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  console.log(`Sign-in to end of prefetch stage 1 (loopback, ${RUNS} runs, fresh accounts):`);
  console.log(`  median ${median.toFixed(0)} ms, min ${times[0].toFixed(0)} ms, max ${times[times.length - 1].toFixed(0)} ms`);
  await browser.close();
} finally {
  await browserServer.close();
  service.kill('SIGTERM');
  await rm(dataDir, { recursive: true, force: true });
}
