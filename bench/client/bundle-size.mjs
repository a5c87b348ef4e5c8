#!/usr/bin/env node
// What the sign-in page costs to load: the JavaScript /signin pulls in (entry, its static
// imports, the sign-in screen's chunk and its static imports), gzipped, and the largest
// chunk of the build. Reads the Vite manifest of an existing build:
//   ./scripts/build-client.sh && node bench/client/bundle-size.mjs
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync } from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = resolve(fileURLToPath(new URL('../..', import.meta.url)));
const dist = join(root, 'dist');
const BUDGET_KB = 200;

let manifest;
try {
  manifest = JSON.parse(readFileSync(join(dist, '.vite/manifest.json'), 'utf8'));
} catch (error) {
  console.error(`No build manifest in ${dist}/.vite (${error.message}). Run ./scripts/build-client.sh first.`);
  process.exit(1);
}

const entries = Object.entries(manifest);
const entryKey = entries.find(([, chunk]) => chunk.isEntry)?.[0];
// The screen /signin renders: the route table's sign-in chunk, wherever it lives.
const signInKey =
  process.env.SIGNIN_CHUNK ??
  entries.find(([key, chunk]) => chunk.isDynamicEntry && /(^|\/)sign-?in(\/index)?\.tsx$/i.test(key))?.[0];
if (!entryKey || !signInKey) {
  console.error(`Could not find the entry (${entryKey}) or the sign-in chunk (${signInKey}) in the manifest.`);
  process.exit(1);
}

function staticClosure(keys) {
  const seen = new Set();
  const visit = (key) => {
    if (seen.has(key) || !manifest[key]) return;
    seen.add(key);
    for (const dep of manifest[key].imports ?? []) visit(dep);
  };
  keys.forEach(visit);
  return seen;
}

const sizes = (file) => {
  const bytes = readFileSync(join(dist, file));
  return { raw: bytes.length, gzip: gzipSync(bytes, { level: 9 }).length };
};
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

const signInFiles = [...staticClosure([entryKey, signInKey])].map((key) => manifest[key].file);
let raw = 0;
let gzip = 0;
console.log('JavaScript loaded by /signin:');
for (const file of signInFiles) {
  const s = sizes(file);
  raw += s.raw;
  gzip += s.gzip;
  console.log(`  ${file.padEnd(48)} ${kb(s.raw).padStart(10)} raw ${kb(s.gzip).padStart(10)} gzip`);
}
console.log(
  `  total ${kb(raw)} raw, ${kb(gzip)} gzipped (aim: under ${BUDGET_KB} KB gzipped) ${gzip < BUDGET_KB * 1024 ? 'OK' : 'OVER'}`,
);

const assets = join(dist, 'assets');
const chunks = readdirSync(assets)
  .filter((f) => f.endsWith('.js'))
  .map((f) => ({ file: `assets/${f}`, raw: statSync(join(assets, f)).size }))
  .sort((a, b) => b.raw - a.raw);
const largest = chunks[0];
if (largest) {
  const s = sizes(largest.file);
  console.log(`Largest chunk: ${largest.file} ${kb(s.raw)} raw, ${kb(s.gzip)} gzipped (of ${chunks.length} chunks)`);
}
