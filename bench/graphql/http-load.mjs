// Keep-alive load generator: POSTs one GraphQL document for a while and prints
// {"rps", "p99_us", "failed"}. Usage: node http-load.mjs <url> <query-file> <variables-json> <seconds> [concurrency]
// BENCH_COOKIE, when set, is sent as the Cookie header (a signed-in user).
import { readFileSync } from 'node:fs';
import { Agent, request } from 'node:http';

const [url, queryFile, variables, seconds = '5', concurrency = '16'] = process.argv.slice(2);
const body = JSON.stringify({ query: readFileSync(queryFile, 'utf8'), variables: JSON.parse(variables) });
const agent = new Agent({ keepAlive: true, maxSockets: Number(concurrency) });
const headers = { 'content-type': 'application/json' };
if (process.env.BENCH_COOKIE) headers.cookie = process.env.BENCH_COOKIE;
const latencies = [];
let failed = 0;
const end = Date.now() + Number(seconds) * 1000;

function one() {
  return new Promise((resolve, reject) => {
    const t0 = process.hrtime.bigint();
    const req = request(url, { method: 'POST', agent, headers }, (res) => {
      if (res.statusCode !== 200) failed++;
      res.on('data', () => {});
      res.on('end', () => {
        latencies.push(Number(process.hrtime.bigint() - t0) / 1000);
        resolve();
      });
    });
    req.on('error', reject);
    req.end(body);
  });
}

async function worker() {
  while (Date.now() < end) await one();
}

const start = Date.now();
await Promise.all(Array.from({ length: Number(concurrency) }, worker));
latencies.sort((a, b) => a - b);
console.log(
  JSON.stringify({
    rps: latencies.length / ((Date.now() - start) / 1000),
    p99_us: latencies[Math.floor(latencies.length * 0.99)] ?? 0,
    failed,
  }),
);
agent.destroy();
