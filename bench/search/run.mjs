// Global search over a large team: a fresh service's database is filled with 100,000 chat
// messages and 20,000 tasks (a fifth of them in a space the searcher is not in), then getSearch
// is asked over HTTP for common, rare, multi-word and prefix queries.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import { percentile, startBenchService } from '../support/service.mjs';

const MESSAGES = Number(process.env.BENCH_MESSAGES ?? 100_000);
const TASKS = Number(process.env.BENCH_TASKS ?? 20_000);
const RUNS = Number(process.env.BENCH_RUNS ?? 40);
const VOCABULARY = 5_000;

// A seeded generator, so every run searches the same text. The product is taken in 32-bit
// integers: in doubles it loses its low bits and the sequence repeats after some 16,000 draws,
// which leaves most of the vocabulary unused.
let seed = 42;
const random = () => {
  seed = (Math.imul(seed, 1_103_515_245) + 12_345) & 0x7fffffff;
  return seed / 2_147_483_648;
};
const syllables = ['ka', 'lo', 'mi', 'ren', 'to', 'sa', 'vel', 'di', 'nor', 'pe', 'qua', 'zu', 'bri', 'fen', 'gor'];
const words = Array.from({ length: VOCABULARY }, (_, i) => {
  let w = '';
  for (let n = i + 1; n > 0; n = Math.floor(n / syllables.length)) w += syllables[n % syllables.length];
  return w + syllables[i % 7];
});
// Word frequencies follow Zipf's law, as in real text: a few words are everywhere.
const weights = words.map((_, i) => 1 / (i + 1));
const cumulative = [];
weights.reduce((sum, w, i) => (cumulative[i] = sum + w), 0);
const total = cumulative[cumulative.length - 1];
function word() {
  const r = random() * total;
  let lo = 0;
  let hi = cumulative.length - 1;
  while (lo < hi) {
    const mid = (lo + hi) >> 1;
    if (cumulative[mid] < r) lo = mid + 1;
    else hi = mid;
  }
  return words[lo];
}
const sentence = (n) => Array.from({ length: n }, word).join(' ');
const blocks = (text) =>
  JSON.stringify([{ id: 'b1', type: 'paragraph', props: {}, content: [{ type: 'text', text, styles: {} }], children: [] }]);
const quote = (text) => `'${text.replaceAll("'", "''")}'`;
const hex = (n) => n.toString(16).padStart(24, '0');

function fillSql({ team, space, hidden, user }) {
  const now = new Date().toISOString();
  const lines = ['BEGIN;'];
  lines.push(
    `INSERT INTO projects (id, team_id, name, created_at, updated_at) VALUES (${quote(hidden)}, ${quote(team)}, 'Hidden', ${quote(now)}, ${quote(now)});`,
  );
  for (let i = 0; i < TASKS; i++) {
    const where = i % 5 === 0 ? hidden : space;
    lines.push(
      `INSERT INTO tasks (id, project_id, author_id, name, description, created_at, updated_at) VALUES (${quote(hex(0xa0000000 + i))}, ${quote(where)}, ${quote(user)}, ${quote(sentence(4))}, ${quote(blocks(sentence(20)))}, ${quote(now)}, ${quote(now)});`,
    );
  }
  for (let i = 0; i < MESSAGES; i++) {
    const where = i % 5 === 0 ? hidden : space;
    const at = new Date(Date.now() - (MESSAGES - i) * 60_000).toISOString();
    lines.push(
      `INSERT INTO messages (id, team_id, author_id, project_id, body, type, created_at) VALUES (${quote(hex(0xb0000000 + i))}, ${quote(team)}, ${quote(user)}, ${quote(where)}, ${quote(blocks(sentence(12)))}, 'text', ${quote(at)});`,
    );
  }
  lines.push('COMMIT;');
  return lines.join('\n');
}

// Runs without blocking: a fill takes longer than the service keeps an idle connection open,
// and only a running event loop lets the HTTP client see that close and drop the socket
// instead of sending the next request into it.
function sqlite(database, sql) {
  return new Promise((resolve, reject) => {
    const run = spawn('sqlite3', ['-batch', database], { stdio: ['pipe', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    run.stdout.setEncoding('utf8').on('data', (d) => (stdout += d));
    run.stderr.setEncoding('utf8').on('data', (d) => (stderr += d));
    run.on('error', reject);
    run.on('close', (status) => (status === 0 ? resolve(stdout.trim()) : reject(new Error(`sqlite3 failed: ${stderr}`))));
    // sqlite3 that stops early closes its input; its exit status and message tell why.
    run.stdin.on('error', () => {});
    run.stdin.end(sql);
  });
}

const service = await startBenchService('search');
try {
  const user = JSON.parse(decodeURIComponent(service.user));
  const database = join(service.dataDir, 'brisklane.db');
  let started = performance.now();
  // The team the space was made in: the session cookie may still name the sign-up team.
  const team = await sqlite(database, `SELECT team_id FROM projects WHERE id = ${quote(service.space)};`);
  await sqlite(database, fillSql({ team, space: service.space, hidden: hex(0xc0ffee), user: user.id }));
  const fillSeconds = (performance.now() - started) / 1000;

  const query =
    'query GetSearch($text: String, $filter: String, $startdate: DateTime, $enddate: DateTime, $space: ID) { getSearch(text: $text, filter: $filter, startdate: $startdate, enddate: $enddate, space: $space) { id type title description project messageId messageType createdAt } }';
  const cases = [
    { name: 'common word', text: words[0] },
    { name: 'mid word', text: words[60] },
    { name: 'rare word', text: words[3000] },
    { name: 'two words', text: `${words[1]} ${words[5]}` },
    { name: 'prefix (3 letters)', text: words[2].slice(0, 3) },
    { name: 'messages only', text: words[10], filter: 'Messages' },
    { name: 'tasks in space', text: words[10], filter: 'Task', space: service.space },
  ];
  const all = [];
  console.log(`filled ${MESSAGES} messages and ${TASKS} tasks in ${fillSeconds.toFixed(1)} s`);
  console.log('case                   hits   p50 ms   p99 ms');
  for (const c of cases) {
    const times = [];
    let hits = 0;
    for (let i = 0; i < RUNS; i++) {
      started = performance.now();
      const data = await service.gql(query, { text: c.text, filter: c.filter ?? 'All', space: c.space });
      times.push(performance.now() - started);
      hits = data.getSearch.length;
    }
    times.sort((a, b) => a - b);
    all.push(...times);
    console.log(
      `${c.name.padEnd(22)} ${String(hits).padStart(4)} ${percentile(times, 50).toFixed(1).padStart(8)} ${percentile(times, 99).toFixed(1).padStart(8)}`,
    );
  }
  all.sort((a, b) => a - b);
  console.log(`all ${all.length} requests: p50 ${percentile(all, 50).toFixed(1)} ms, p99 ${percentile(all, 99).toFixed(1)} ms`);

  const indexBytes = Number(
    await sqlite(
      database,
      "SELECT SUM(pgsize) FROM dbstat WHERE name LIKE 'search\\_%' ESCAPE '\\' OR name LIKE 'sqlite_autoindex_search\\_%' ESCAPE '\\';",
    ),
  );
  const totalBytes = Number(await sqlite(database, 'SELECT SUM(pgsize) FROM dbstat;'));
  console.log(
    `search index on disk: ${(indexBytes / 1048576).toFixed(1)} MiB of ${(totalBytes / 1048576).toFixed(1)} MiB in the database`,
  );
} finally {
  await service.stop();
}
