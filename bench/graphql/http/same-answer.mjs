// Fails unless both servers give the same answer to one document, so a run
// never compares a fast error against real work.
// Usage: node same-answer.mjs <url-ours> <url-js> <query-file> <cookie>
import { readFileSync } from 'node:fs';
import { isDeepStrictEqual } from 'node:util';

const [ours, js, queryFile, cookie] = process.argv.slice(2);
const body = JSON.stringify({ query: readFileSync(queryFile, 'utf8'), variables: {} });
const ask = async (url) =>
  (await fetch(url, { method: 'POST', headers: { 'content-type': 'application/json', cookie }, body })).json();
const [a, b] = await Promise.all([ask(ours), ask(js)]);
if (a.errors || b.errors || !a.data || !isDeepStrictEqual(a, b)) {
  console.error(
    `answers differ for ${queryFile}:\nours ${JSON.stringify(a).slice(0, 400)}\njs   ${JSON.stringify(b).slice(0, 400)}`,
  );
  process.exit(1);
}
