// Differential test of the C++ collaboration engine against yjs. For each seed it builds a
// random editing session (scenario.mjs), asks the engine (the collab_probe tool) and yjs
// the same questions, and compares the answers byte for byte.
//   node run.mjs --probe <path to collab_probe> [--seeds N] [--first S] [--verbose]
import { spawnSync } from 'node:child_process';
import { appendFileSync } from 'node:fs';
import * as Y from 'yjs';
import { runScenario } from './scenario.mjs';
import { runBlocksScenario } from './blocks.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const probe = option('--probe');
const seeds = Number(option('--seeds', 100));
const first = Number(option('--first', 1));
const verbose = args.includes('--verbose');
// Writes the requests that differ to this file, one per line, to replay them by hand.
const dump = option('--dump');
if (!probe) {
  console.error('usage: node run.mjs --probe <collab_probe> [--seeds N] [--first S]');
  process.exit(2);
}

const b64 = (bytes) => Buffer.from(bytes).toString('base64');

const ROOTS = { text: 'text', map: 'map', array: 'array', 'document-store': 'xml' };

// A document's content in the engine's JSON form (see root_json in collab/document.hpp).
const valueJson = (v) => {
  if (v instanceof Y.AbstractType) return typeJson(v);
  if (v instanceof Uint8Array) return { $bytes: b64(v) };
  if (v instanceof Y.Doc) return { $doc: v.guid };
  if (Array.isArray(v)) return v.map(valueJson);
  if (v !== null && typeof v === 'object') {
    return Object.fromEntries(
      Object.entries(v)
        .filter(([, x]) => x !== undefined)
        .map(([k, x]) => [k, valueJson(x)]),
    );
  }
  return v === undefined ? null : v;
};
const attributesJson = (type) => {
  const out = {};
  type._map.forEach((item, key) => {
    if (!item.deleted) out[key] = valueJson(item.content.getContent()[item.length - 1]);
  });
  return out;
};
const typeJson = (t) => {
  if (t instanceof Y.XmlText)
    return {
      text: t
        .toDelta()
        .map((op) => ({
          ...op,
          insert: valueJson(op.insert),
          ...(op.attributes ? { attributes: valueJson(op.attributes) } : {}),
        })),
    };
  if (t instanceof Y.XmlHook) return { hook: t.hookName, attributes: attributesJson(t) };
  if (t instanceof Y.XmlElement) return { name: t.nodeName, attributes: attributesJson(t), children: t.toArray().map(typeJson) };
  if (t instanceof Y.XmlFragment) return { children: t.toArray().map(typeJson) };
  if (t instanceof Y.Text) return t.toString();
  if (t instanceof Y.Map) return attributesJson(t);
  if (t instanceof Y.Array) return t.toArray().map(valueJson);
  return null;
};
const docJson = (doc) => {
  const out = {};
  for (const [name, kind] of Object.entries(ROOTS)) {
    if (!doc.share.has(name)) {
      out[name] = null;
      continue;
    }
    const type =
      kind === 'text'
        ? doc.getText(name)
        : kind === 'map'
          ? doc.getMap(name)
          : kind === 'array'
            ? doc.getArray(name)
            : doc.getXmlFragment(name);
    out[name] = typeJson(type);
  }
  return out;
};
const sortKeys = (v) =>
  Array.isArray(v)
    ? v.map(sortKeys)
    : v !== null && typeof v === 'object'
      ? Object.fromEntries(
          Object.keys(v)
            .sort()
            .map((k) => [k, sortKeys(v[k])]),
        )
      : v;

// What a fresh yjs document says after the updates are applied in order.
const docAnswer = (updates, target, declared = false) => {
  const doc = new Y.Doc();
  if (declared) {
    doc.getText('text');
    doc.getMap('map');
    doc.getArray('array');
    doc.getXmlFragment('document-store');
  }
  updates.forEach((u) => Y.applyUpdate(doc, u));
  const state = b64(target ? Y.encodeStateAsUpdate(doc, target) : Y.encodeStateAsUpdate(doc));
  const sv = b64(Y.encodeStateVector(doc));
  return { state, sv, json: docJson(doc) };
};

// Builds every question for one seed with the answer yjs gives.
const casesFor = (seed) => {
  const { docs, updates, r } = runScenario(seed);
  const cases = [];
  const ask = (name, request, expected, inputs) => cases.push({ seed, name, request, expected, inputs, log: updates });

  ask('merge', { op: 'merge', updates: updates.map(b64) }, { update: b64(Y.mergeUpdates(updates)) }, updates);
  // Folding in batches, as a room folds its log into a snapshot.
  const batch = 2 + r.int(6);
  let folded = null;
  const batches = [];
  for (let i = 0; i < updates.length; i += batch) {
    const part = updates.slice(i, i + batch);
    batches.push(folded === null ? part : [folded, ...part]);
    folded = Y.mergeUpdates(folded === null ? part : [folded, ...part]);
  }
  batches.forEach((part, i) =>
    ask(`fold ${i}`, { op: 'merge', updates: part.map(b64) }, { update: b64(Y.mergeUpdates(part)) }, part),
  );
  const merged = Y.mergeUpdates(updates);
  // A log with holes: some updates missing, so gaps and pending parts appear.
  const partial = updates.filter(() => r.chance(0.7));
  const mergedPartial = Y.mergeUpdates(partial);
  ask('merge partial', { op: 'merge', updates: partial.map(b64) }, { update: b64(mergedPartial) }, partial);
  ask('sv', { op: 'sv', update: b64(merged) }, { sv: b64(Y.encodeStateVectorFromUpdate(merged)) });
  ask('sv partial', { op: 'sv', update: b64(mergedPartial) }, { sv: b64(Y.encodeStateVectorFromUpdate(mergedPartial)) });
  for (const [i, doc] of docs.entries()) {
    const sv = Y.encodeStateVector(doc);
    ask(`diff ${i}`, { op: 'diff', update: b64(merged), sv: b64(sv) }, { update: b64(Y.diffUpdate(merged, sv)) });
  }
  // A state vector that cuts through structs.
  const sv = Y.decodeStateVector(Y.encodeStateVectorFromUpdate(merged));
  const cut = new Map([...sv].map(([client, clock]) => [client, r.int(clock + 1)]));
  const cutSv = Y.encodeStateVector(cut);
  ask('diff cut', { op: 'diff', update: b64(merged), sv: b64(cutSv) }, { update: b64(Y.diffUpdate(merged, cutSv)) });
  ask(
    'diff partial',
    { op: 'diff', update: b64(mergedPartial), sv: b64(cutSv) },
    { update: b64(Y.diffUpdate(mergedPartial, cutSv)) },
  );
  ask('doc', { op: 'doc', updates: updates.map(b64), roots: ROOTS }, docAnswer(updates));
  ask('doc partial', { op: 'doc', updates: partial.map(b64), roots: ROOTS, target: b64(cutSv) }, docAnswer(partial, cutSv));
  // Fed in a different order: pending structs and deletes wait for what they need.
  const reordered = r.shuffle(updates);
  // Roots declared before the updates arrive, as an editor does: rich-text clean-up applies.
  ask(
    'doc reordered',
    { op: 'doc', updates: reordered.map(b64), roots: ROOTS, declare: true },
    docAnswer(reordered, undefined, true),
  );
  // Block JSON of an editor document, against the editor kit's own reading.
  const blocks = runBlocksScenario(seed);
  ask(
    'blocks',
    { op: 'blocks', updates: blocks.updates.map(b64), fragment: 'document-store' },
    { blocks: JSON.parse(JSON.stringify(blocks.blocks)) },
  );
  return cases;
};

const cases = [];
for (let seed = first; seed < first + seeds; seed++) cases.push(...casesFor(seed));

const input = cases.map((c) => JSON.stringify(c.request)).join('\n') + '\n';
const run = spawnSync(probe, [], { input, maxBuffer: 1 << 30, encoding: 'utf8' });
if (run.status !== 0) {
  console.error(`collab_probe failed (status ${run.status}): ${run.stderr}`);
  process.exit(1);
}
const answers = run.stdout
  .trim()
  .split('\n')
  .map((line) => JSON.parse(line));

// yjs orders its inputs with a comparator that calls a gc range and an item starting at the
// same id each "smaller" than the other, so which one it keeps depends on its sort's
// internals. The engine follows them exactly for two inputs; with more, a merge over such a
// pair counts as correct when it yields the same document as yjs's merge once the rest of
// the session's updates are applied too.
const hasGcItemTie = (inputs) => {
  const kinds = new Map();
  for (const update of inputs) {
    for (const s of Y.decodeUpdate(update).structs) {
      const key = `${s.id.client}:${s.id.clock}`;
      kinds.set(key, (kinds.get(key) || 0) | (s.constructor === Y.GC ? 1 : s.constructor === Y.Item ? 2 : 0));
    }
  }
  return [...kinds.values()].some((k) => k === 3);
};
const sameDocument = (a, b, log) => {
  const load = (update) => {
    const doc = new Y.Doc();
    Y.applyUpdate(doc, update);
    log.forEach((u) => Y.applyUpdate(doc, u));
    return Buffer.from(Y.encodeStateAsUpdate(doc)).toString('base64');
  };
  return load(Buffer.from(a, 'base64')) === load(Buffer.from(b, 'base64'));
};

let failures = 0;
let equivalent = 0;
cases.forEach((c, i) => {
  const got = answers[i];
  // Only what yjs (or the editor kit) answers is compared; the engine may say more.
  let same =
    !got.error &&
    Object.keys(c.expected).every((key) => JSON.stringify(sortKeys(got[key])) === JSON.stringify(sortKeys(c.expected[key])));
  if (!same && c.inputs && got.update && hasGcItemTie(c.inputs) && sameDocument(got.update, c.expected.update, c.log)) {
    same = true;
    equivalent++;
  }
  if (!same) {
    failures++;
    if (dump) appendFileSync(dump, JSON.stringify(c.request) + '\n');
    if (failures <= 10 || verbose) {
      console.error(`seed ${c.seed} ${c.name}: differs`);
      for (const key of Object.keys(c.expected)) {
        const mine = got.error ? undefined : JSON.stringify(sortKeys(got[key]));
        const theirs = JSON.stringify(sortKeys(c.expected[key]));
        if (mine === theirs) continue;
        console.error(`  ${key} engine: ${(mine ?? got.error).slice(0, 400)}`);
        console.error(`  ${key} yjs:    ${theirs.slice(0, 400)}`);
      }
    }
  }
});
console.log(
  `${cases.length - failures}/${cases.length} answers match yjs over ${seeds} seeds` +
    ` (${equivalent} merges equal as documents where yjs's own order is undefined)`,
);
process.exit(failures === 0 ? 0 : 1);
