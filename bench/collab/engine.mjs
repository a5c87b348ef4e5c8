// Collaboration engine benchmark: the C++ engine (collab_probe) against yjs in Node on the
// same input, from a long editing trace made here with yjs (two people typing, deleting,
// jumping about and formatting).
//   1. Loading a document: decode and integrate its encoded state (about 160 KB).
//   2. Folding 20,000 keystroke updates into one snapshot, 500 at a time, as a room does.
//
//   node bench/collab/engine.mjs [path to collab_probe]   (default build/server/src/collab/collab_probe)
import { spawnSync } from 'node:child_process';
import { performance } from 'node:perf_hooks';
import * as Y from 'yjs';

const probe = process.argv[2] ?? 'build/server/src/collab/collab_probe';
const b64 = (bytes) => Buffer.from(bytes).toString('base64');
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const ask = (request) => {
  const run = spawnSync(probe, [], { input: JSON.stringify(request) + '\n', encoding: 'utf8', maxBuffer: 1 << 30 });
  if (run.status !== 0) throw new Error(run.stderr);
  const answer = JSON.parse(run.stdout);
  if (answer.error) throw new Error(answer.error);
  return answer;
};

// Deterministic pseudo-random numbers, so every run measures the same trace.
let state = 42;
const random = () => {
  state = (state * 1103515245 + 12345) % 2147483648;
  return state / 2147483648;
};

const WORDS = 'the quick brown fox jumps over the lazy dog while we plan the next release '.split('');
const makeTrace = (keystrokes) => {
  const docs = [new Y.Doc(), new Y.Doc()];
  docs[0].clientID = 1001;
  docs[1].clientID = 2002;
  const updates = [];
  docs.forEach((doc, i) =>
    doc.on('update', (u, origin) => {
      if (origin === 'remote') return;
      updates.push(u);
      Y.applyUpdate(docs[1 - i], u, 'remote');
    }),
  );
  const cursors = [0, 0];
  for (let k = 0; k < keystrokes; k++) {
    const who = random() < 0.7 ? 0 : 1;
    const text = docs[who].getText('text');
    let at = Math.min(cursors[who], text.length);
    if (random() < 0.02) at = Math.floor(random() * (text.length + 1));
    if (random() < 0.12 && at > 0) {
      text.delete(at - 1, 1);
      cursors[who] = at - 1;
    } else if (random() < 0.01 && text.length > 10) {
      text.format(Math.max(0, at - 8), 8, { bold: random() < 0.5 ? true : null });
    } else {
      text.insert(at, WORDS[k % WORDS.length]);
      cursors[who] = at + 1;
    }
  }
  return { doc: docs[0], updates };
};

// 1. Load: grow the trace until the encoded state is about 160 KB.
let keystrokes = 20000;
let trace = makeTrace(keystrokes);
while (Y.encodeStateAsUpdate(trace.doc).length < 160 * 1024) {
  keystrokes = Math.round(keystrokes * 1.5);
  state = 42;
  trace = makeTrace(keystrokes);
}
const encoded = Y.encodeStateAsUpdate(trace.doc);
const yjsLoad = [];
for (let run = 0; run < 5; run++) {
  const start = performance.now();
  Y.applyUpdate(new Y.Doc(), encoded);
  yjsLoad.push(performance.now() - start);
}
const engineLoad = ask({ op: 'time-load', update: b64(encoded), runs: 5 }).ms;
console.log(`Load a ${(encoded.length / 1024).toFixed(0)} KB state (${keystrokes} keystrokes), median of 5:`);
console.log(`  engine ${median(engineLoad).toFixed(1)} ms   yjs ${median(yjsLoad).toFixed(1)} ms`);

// 2. Fold 20,000 keystroke updates, 500 at a time.
state = 42;
const log = makeTrace(21000).updates.slice(0, 20000);
const start = performance.now();
let snapshot = null;
for (let i = 0; i < log.length; i += 500) {
  const part = log.slice(i, i + 500);
  snapshot = Y.mergeUpdates(snapshot === null ? part : [snapshot, ...part]);
}
const yjsFold = performance.now() - start;
const fold = ask({ op: 'time-fold', updates: log.map(b64), batch: 500 });
const logBytes = log.reduce((n, u) => n + u.length, 0);
console.log(`Fold ${log.length} keystroke updates (${(logBytes / 1024).toFixed(0)} KB) in batches of 500:`);
console.log(
  `  engine ${fold.ms.toFixed(1)} ms   yjs ${yjsFold.toFixed(1)} ms` +
    `   snapshot ${(snapshot.length / 1024).toFixed(0)} KB, ${fold.update === b64(snapshot) ? 'identical' : 'DIFFERENT'} bytes`,
);
