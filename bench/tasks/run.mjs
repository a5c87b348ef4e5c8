// Task board benchmark: a space board of 5,000 tasks in Chromium, with the task screen fed
// from a pre-filled cache and an in-memory service (no network). Prints the time until
// every column shows its first cards, and the longest main-thread task while one column
// is scrolled to its end, page by page.
//
//   node bench/tasks/run.mjs      # BENCH_PROFILE=<file> to profile the scroll (unminified)
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import react from '@vitejs/plugin-react';
import { chromium } from 'playwright-core';
import { profileWhile } from '../support/profile.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
const src = fileURLToPath(new URL('../../src', import.meta.url));
const RUNS = Number(process.env.BENCH_RUNS ?? 3);
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml' };

const outDir = await mkdtemp(join(tmpdir(), 'bench-tasks-'));
await build({
  configFile: false,
  logLevel: 'warn',
  root: join(here, 'page'),
  plugins: [react()],
  resolve: { alias: { '@': src } },
  // Readable function names in a profile.
  build: { outDir, emptyOutDir: true, minify: !process.env.BENCH_PROFILE },
});

const server = createServer(async (request, response) => {
  const path = normalize(new URL(request.url ?? '/', 'http://x').pathname).replace(/^(\.\.[/\\])+/, '');
  const file = join(outDir, path === '/' ? 'index.html' : path);
  if (!file.startsWith(outDir)) return void response.writeHead(403).end();
  try {
    const body = await readFile(file);
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream' }).end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const { port } = server.address();

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  args: [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
  ],
});
const results = [];
try {
  for (let run = 0; run < RUNS; run += 1) {
    const page = await (await browser.newContext({ viewport: { width: 1600, height: 900 } })).newPage();
    page.on('pageerror', (error) => console.error('page error:', error.message));
    page.on('console', (message) => message.type() === 'error' && console.error('page console:', message.text()));
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForFunction(() => window.__bench?.firstColumnsMs !== undefined, null, { timeout: 60_000 });
    const firstColumnsMs = await page.evaluate(() => window.__bench.firstColumnsMs);
    if (process.env.BENCH_DEBUG)
      console.log(
        await page.evaluate(() => {
          const b = document.querySelector('[data-column-id="s0"] [data-testid="column-body"]');
          return { sh: b.scrollHeight, ch: b.clientHeight };
        }),
      );
    const stopProfile = await profileWhile(page);
    const scroll = await page.evaluate(() => window.__bench.scrollColumn('s0'));
    await stopProfile();
    results.push({ firstColumnsMs, ...scroll });
    await page.context().close();
  }
} finally {
  await browser.close();
  server.close();
  await rm(outDir, { recursive: true, force: true });
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
const row = (label, key, unit = 'ms') =>
  console.log(
    `${label.padEnd(48)} median ${median(results.map((r) => r[key]))
      .toFixed(1)
      .padStart(8)} ${unit}   runs: ${results.map((r) => r[key].toFixed(1)).join(', ')}`,
  );
console.log(`Task board, 5,000 tasks in 5 columns, ${RUNS} runs (Chromium, production build, in-memory service)`);
row('First columns shown (from navigation start)', 'firstColumnsMs');
row('Scroll one column to its end (1,000 tasks)', 'totalMs');
row('  longest main-thread task while scrolling', 'longestTask');
row('  long tasks (over 50 ms) while scrolling', 'longTasks', '');
row('  longest gap between frames while scrolling', 'longestFrameGap');
console.log(
  `Tasks loaded at the end: ${results.map((r) => `${r.cards}/${r.expected}`).join(', ')}; cards drawn: ${results.map((r) => r.drawn).join(', ')}`,
);
console.log('Reference: a frame budget of 16.7 ms; the browser counts tasks over 50 ms as long.');
