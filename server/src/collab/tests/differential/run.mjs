// Differential test of the C++ collaboration engine against yjs. For each seed it builds a
// random editing session (scenario.mjs), asks the engine (the collab_probe tool) and yjs
// the same questions, and compares the answers byte for byte.
//   node run.mjs --probe <path to collab_probe> [--seeds N] [--first S] [--verbose]
import { spawnSync } from 'node:child_process'
import * as Y from 'yjs'
import { runScenario } from './scenario.mjs'

const args = process.argv.slice(2)
const option = (name, fallback) => {
  const at = args.indexOf(name)
  return at >= 0 ? args[at + 1] : fallback
}
const probe = option('--probe')
const seeds = Number(option('--seeds', 100))
const first = Number(option('--first', 1))
const verbose = args.includes('--verbose')
if (!probe) {
  console.error('usage: node run.mjs --probe <collab_probe> [--seeds N] [--first S]')
  process.exit(2)
}

const b64 = (bytes) => Buffer.from(bytes).toString('base64')

// Builds every question for one seed with the answer yjs gives.
const casesFor = (seed) => {
  const { docs, updates, r } = runScenario(seed)
  const cases = []
  const ask = (name, request, expected, inputs) =>
    cases.push({ seed, name, request, expected, inputs, log: updates })

  ask('merge', { op: 'merge', updates: updates.map(b64) }, { update: b64(Y.mergeUpdates(updates)) },
    updates)
  // Folding in batches, as a room folds its log into a snapshot.
  const batch = 2 + r.int(6)
  let folded = null
  const batches = []
  for (let i = 0; i < updates.length; i += batch) {
    const part = updates.slice(i, i + batch)
    batches.push(folded === null ? part : [folded, ...part])
    folded = Y.mergeUpdates(folded === null ? part : [folded, ...part])
  }
  batches.forEach((part, i) => ask(`fold ${i}`, { op: 'merge', updates: part.map(b64) },
    { update: b64(Y.mergeUpdates(part)) }, part))
  const merged = Y.mergeUpdates(updates)
  // A log with holes: some updates missing, so gaps and pending parts appear.
  const partial = updates.filter(() => r.chance(0.7))
  const mergedPartial = Y.mergeUpdates(partial)
  ask('merge partial', { op: 'merge', updates: partial.map(b64) }, { update: b64(mergedPartial) },
    partial)
  ask('sv', { op: 'sv', update: b64(merged) }, { sv: b64(Y.encodeStateVectorFromUpdate(merged)) })
  ask('sv partial', { op: 'sv', update: b64(mergedPartial) },
    { sv: b64(Y.encodeStateVectorFromUpdate(mergedPartial)) })
  for (const [i, doc] of docs.entries()) {
    const sv = Y.encodeStateVector(doc)
    ask(`diff ${i}`, { op: 'diff', update: b64(merged), sv: b64(sv) },
      { update: b64(Y.diffUpdate(merged, sv)) })
  }
  // A state vector that cuts through structs.
  const sv = Y.decodeStateVector(Y.encodeStateVectorFromUpdate(merged))
  const cut = new Map([...sv].map(([client, clock]) => [client, r.int(clock + 1)]))
  const cutSv = Y.encodeStateVector(cut)
  ask('diff cut', { op: 'diff', update: b64(merged), sv: b64(cutSv) },
    { update: b64(Y.diffUpdate(merged, cutSv)) })
  ask('diff partial', { op: 'diff', update: b64(mergedPartial), sv: b64(cutSv) },
    { update: b64(Y.diffUpdate(mergedPartial, cutSv)) })
  return cases
}

const cases = []
for (let seed = first; seed < first + seeds; seed++) cases.push(...casesFor(seed))

const input = cases.map((c) => JSON.stringify(c.request)).join('\n') + '\n'
const run = spawnSync(probe, [], { input, maxBuffer: 1 << 30, encoding: 'utf8' })
if (run.status !== 0) {
  console.error(`collab_probe failed (status ${run.status}): ${run.stderr}`)
  process.exit(1)
}
const answers = run.stdout.trim().split('\n').map((line) => JSON.parse(line))

// yjs orders its inputs with a comparator that calls a gc range and an item starting at the
// same id each "smaller" than the other, so which one it keeps depends on the engine's sort
// internals. Where inputs hold such a pair, a merge counts as correct when it yields the same
// document as yjs's merge once the rest of the session's updates are applied too.
const hasGcItemTie = (inputs) => {
  const kinds = new Map()
  for (const update of inputs) {
    for (const s of Y.decodeUpdate(update).structs) {
      const key = `${s.id.client}:${s.id.clock}`
      kinds.set(key, (kinds.get(key) || 0) | (s.constructor === Y.GC ? 1 : s.constructor === Y.Item ? 2 : 0))
    }
  }
  return [...kinds.values()].some((k) => k === 3)
}
const sameDocument = (a, b, log) => {
  const load = (update) => {
    const doc = new Y.Doc()
    Y.applyUpdate(doc, update)
    log.forEach((u) => Y.applyUpdate(doc, u))
    return Buffer.from(Y.encodeStateAsUpdate(doc)).toString('base64')
  }
  return load(Buffer.from(a, 'base64')) === load(Buffer.from(b, 'base64'))
}

let failures = 0
let equivalent = 0
cases.forEach((c, i) => {
  const got = answers[i]
  let same = JSON.stringify(got) === JSON.stringify(c.expected)
  if (!same && c.inputs && got.update && hasGcItemTie(c.inputs) && sameDocument(got.update, c.expected.update, c.log)) {
    same = true
    equivalent++
  }
  if (!same) {
    failures++
    if (failures <= 10 || verbose) {
      console.error(`seed ${c.seed} ${c.name}: differs`)
      console.error(`  engine: ${JSON.stringify(got).slice(0, 400)}`)
      console.error(`  yjs:    ${JSON.stringify(c.expected).slice(0, 400)}`)
    }
  }
})
console.log(`${cases.length - failures}/${cases.length} answers match yjs over ${seeds} seeds` +
  ` (${equivalent} merges equal as documents where yjs's own order is undefined)`)
process.exit(failures === 0 ? 0 : 1)
