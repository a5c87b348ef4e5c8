#!/usr/bin/env node
// Writes Brotli (.br) and gzip (.gz) copies beside the text-like files of a client build, so
// the service can send them to browsers that accept them instead of compressing per request.
// A copy is kept only when it saves at least a tenth of the file.
// Usage: node scripts/compress-client.mjs [folder]   (default dist)
import { readdir, readFile, stat, unlink, writeFile } from 'node:fs/promises';
import { extname, join } from 'node:path';
import { promisify } from 'node:util';
import { brotliCompress, constants, gzip } from 'node:zlib';

const brotli = promisify(brotliCompress);
const gzipAsync = promisify(gzip);

// Source maps are left out: only developer tools fetch them, and the largest is most of the
// build's bytes and most of its compression time.
const TEXT_LIKE = new Set(['.js', '.mjs', '.css', '.html', '.json', '.svg', '.txt', '.xml', '.webmanifest', '.wasm', '.ico']);
const MIN_BYTES = 1024;
const MIN_SAVING = 0.1;
const COPIES = ['.br', '.gz'];

async function* walk(folder) {
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) yield* walk(path);
    else if (entry.isFile()) yield path;
  }
}

function isCopy(path) {
  return COPIES.includes(extname(path));
}

async function writeOrDrop(path, bytes, originalSize) {
  if (bytes.length <= originalSize * (1 - MIN_SAVING)) {
    await writeFile(path, bytes);
    return bytes.length;
  }
  await unlink(path).catch(() => undefined);
  return 0;
}

async function compressFile(path) {
  const raw = await readFile(path);
  const [br, gz] = await Promise.all([
    brotli(raw, {
      params: {
        [constants.BROTLI_PARAM_QUALITY]: constants.BROTLI_MAX_QUALITY,
        [constants.BROTLI_PARAM_MODE]: extname(path) === '.wasm' ? constants.BROTLI_MODE_GENERIC : constants.BROTLI_MODE_TEXT,
        [constants.BROTLI_PARAM_SIZE_HINT]: raw.length,
      },
    }),
    gzipAsync(raw, { level: constants.Z_BEST_COMPRESSION }),
  ]);
  return {
    raw: raw.length,
    br: await writeOrDrop(`${path}.br`, br, raw.length),
    gz: await writeOrDrop(`${path}.gz`, gz, raw.length),
  };
}

export async function compressFolder(folder) {
  const jobs = [];
  for await (const path of walk(folder)) {
    if (isCopy(path) || !TEXT_LIKE.has(extname(path).toLowerCase())) continue;
    if ((await stat(path)).size < MIN_BYTES) continue;
    jobs.push(path);
  }
  // zlib's asynchronous calls run on libuv's worker threads: a few at a time keeps every
  // core busy without holding the whole build in memory.
  const totals = { files: 0, raw: 0, br: 0 };
  const queue = [...jobs];
  const worker = async () => {
    for (let path = queue.shift(); path; path = queue.shift()) {
      const sizes = await compressFile(path);
      totals.files += 1;
      totals.raw += sizes.raw;
      totals.br += sizes.br || sizes.raw;
    }
  };
  await Promise.all(Array.from({ length: 4 }, worker));
  return totals;
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const folder = process.argv[2] ?? 'dist';
  const started = Date.now();
  const totals = await compressFolder(folder);
  const kib = (n) => `${Math.round(n / 1024)} KiB`;
  console.log(
    `compressed ${totals.files} files in ${folder}: ${kib(totals.raw)} -> ${kib(totals.br)} with Brotli (${((Date.now() - started) / 1000).toFixed(1)} s)`,
  );
}
