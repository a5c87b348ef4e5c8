// Collaboration rooms benchmark: the service's rooms and the reference Node y-websocket server
// (reference-server.mjs) side by side, in one run, with the same clients.
//
//   node bench/collab/rooms.mjs        # BENCH_CLIENTS=100 BENCH_SECONDS=10 to change the load
//
// Prints, for each server: relay latency p50/p99 and server CPU with BENCH_CLIENTS clients in
// one room each sending an update per second; the time from connecting to the first sync step
// 2 for a room whose state is 160 KB encoded; and the memory each loaded room of that size
// adds to the server's resident set.
import { spawn } from 'node:child_process';
import { join } from 'node:path';
import WebSocket from 'ws';
import * as Y from 'yjs';
import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';
import { ROOT, cpuSeconds, percentile, rssMiB, sleep, startBenchService } from '../support/service.mjs';

const CLIENTS = Number(process.env.BENCH_CLIENTS ?? 100);
const SECONDS = Number(process.env.BENCH_SECONDS ?? 10);
const LOADED_ROOMS = Number(process.env.BENCH_ROOMS ?? 40);
const LOAD_RUNS = 7;

// ---- the two servers ------------------------------------------------------------------------

async function startService() {
  const service = await startBenchService('collab');
  const newRoom = async () =>
    (await service.gql('mutation ($p: ID) { setTask(name: "Room", project: $p) { id } }', { p: service.space })).setTask.id;
  return {
    name: 'brisklane rooms',
    pid: service.pid,
    roomUrl: (room) => `ws://127.0.0.1:${service.port}/collaboration/${room}?token=${encodeURIComponent(service.token)}`,
    newRoom,
    stop: service.stop,
  };
}

async function startReference() {
  const child = spawn(process.execPath, [join(ROOT, 'bench/collab/reference-server.mjs'), '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const port = await new Promise((done) => child.stdout.once('data', (d) => done(Number(String(d).split(' ')[1]))));
  let counter = 0;
  return {
    name: 'reference (Node y-websocket stand-in)',
    pid: child.pid,
    roomUrl: (room) => `ws://127.0.0.1:${port}/${room}`,
    newRoom: async () => `room-${++counter}`,
    async stop() {
      child.kill('SIGTERM');
      await new Promise((r) => child.once('exit', r));
    },
  };
}

// ---- protocol clients -----------------------------------------------------------------------

const syncMessage = (subKind, payload) => {
  const encoder = encoding.createEncoder();
  encoding.writeVarUint(encoder, 0);
  encoding.writeVarUint(encoder, subKind);
  encoding.writeVarUint8Array(encoder, payload);
  return encoding.toUint8Array(encoder);
};
const EMPTY_STATE_VECTOR = Y.encodeStateVector(new Y.Doc());

/** A raw socket; `onSync(subKind, payload)` sees every sync message. */
function openClient(url, onSync = () => {}) {
  return new Promise((done, fail) => {
    const ws = new WebSocket(url);
    ws.binaryType = 'nodebuffer';
    ws.on('message', (data) => {
      const decoder = decoding.createDecoder(new Uint8Array(data));
      if (decoding.readVarUint(decoder) !== 0) return;
      const subKind = decoding.readVarUint(decoder);
      onSync(subKind, decoding.readVarUint8Array(decoder));
    });
    ws.once('open', () => done(ws));
    ws.once('error', fail);
  });
}

/** Client and clock of the first struct of an update: who wrote it. */
function firstStruct(update) {
  const decoder = decoding.createDecoder(update);
  if (decoding.readVarUint(decoder) === 0) return null;
  decoding.readVarUint(decoder);
  const client = decoding.readVarUint(decoder);
  return `${client}:${decoding.readVarUint(decoder)}`;
}

/** Sends the update and resolves when a second client has it relayed (for us: stored). */
async function upload(server, room, update) {
  let relayed;
  const seen = new Promise((r) => (relayed = r));
  const watcher = await openClient(server.roomUrl(room), (sub) => sub === 2 && relayed());
  const writer = await openClient(server.roomUrl(room));
  writer.send(syncMessage(1, update));
  await seen;
  writer.close();
  watcher.close();
}

// ---- scenarios ------------------------------------------------------------------------------

async function relay(server) {
  const room = await server.newRoom();
  const sentAt = new Map();
  const latencies = [];
  let measuring = false;
  const observer = await openClient(server.roomUrl(room), (sub, payload) => {
    if (sub !== 2) return;
    const at = sentAt.get(firstStruct(payload));
    if (at !== undefined && measuring) latencies.push(performance.now() - at);
  });
  const senders = [];
  for (let i = 0; i < CLIENTS; i++) {
    const doc = new Y.Doc();
    const ws = await openClient(server.roomUrl(room));
    doc.on('update', (update) => {
      sentAt.set(firstStruct(update), performance.now());
      ws.send(syncMessage(2, update));
    });
    senders.push({ doc, ws });
  }
  const timers = senders.map(({ doc }, i) =>
    setTimeout(
      () => {
        const tick = () => doc.getText('t').insert(0, 'x');
        tick();
        timers.push(setInterval(tick, 1000));
      },
      (i * 1000) / CLIENTS,
    ),
  );
  await sleep(2000);
  measuring = true;
  const cpuBefore = cpuSeconds(server.pid);
  await sleep(SECONDS * 1000);
  const cpu = (cpuSeconds(server.pid) - cpuBefore) / SECONDS;
  measuring = false;
  for (const t of timers) {
    clearTimeout(t);
    clearInterval(t);
  }
  for (const { ws } of senders) ws.close();
  observer.close();
  latencies.sort((a, b) => a - b);
  return { p50: percentile(latencies, 50), p99: percentile(latencies, 99), samples: latencies.length, cpu };
}

function bigDocument() {
  const doc = new Y.Doc();
  const text = doc.getText('t');
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  while (Y.encodeStateAsUpdate(doc).length < 160 * 1024) {
    doc.transact(() => {
      for (let i = 0; i < 200; i++) {
        const at = Math.floor(random() * (text.length + 1));
        if (random() < 0.15 && text.length > 10) text.delete(Math.min(at, text.length - 3), 3);
        else text.insert(at, 'lorem ipsum dolor '.slice(0, 1 + Math.floor(random() * 16)));
      }
    });
  }
  return Y.encodeStateAsUpdate(doc);
}

async function firstStepTwo(server, room) {
  const started = performance.now();
  let got;
  const answered = new Promise((r) => (got = r));
  const ws = await openClient(server.roomUrl(room), (sub) => sub === 1 && got(performance.now() - started));
  ws.send(syncMessage(0, EMPTY_STATE_VECTOR));
  const ms = await answered;
  ws.close();
  return ms;
}

async function load(server, update, cold) {
  const room = await server.newRoom();
  const holder = cold ? null : await openClient(server.roomUrl(room));
  await upload(server, room, update);
  const times = [];
  for (let i = 0; i < LOAD_RUNS; i++) {
    // Time for the room to be folded and unloaded when nobody holds it.
    await sleep(cold ? 500 : 50);
    times.push(await firstStepTwo(server, room));
  }
  holder?.close();
  times.sort((a, b) => a - b);
  return percentile(times, 50);
}

async function memoryPerRoom(server, update) {
  const rooms = [];
  for (let i = 0; i < LOADED_ROOMS; i++) rooms.push(await server.newRoom());
  await sleep(500);
  const before = rssMiB(server.pid);
  const holders = [];
  for (const room of rooms) {
    holders.push(await openClient(server.roomUrl(room)));
    await upload(server, room, update);
  }
  await sleep(3000); // edits settle, logs fold
  // Each holder asks once, as a client does on connect, so the state is merged in memory.
  for (const room of rooms) await firstStepTwo(server, room);
  const after = rssMiB(server.pid);
  for (const h of holders) h.close();
  return ((after - before) * 1024) / LOADED_ROOMS;
}

// ---- run ------------------------------------------------------------------------------------

const update = bigDocument();
console.log(
  `collaboration rooms: ${CLIENTS} clients x 1 update/s for ${SECONDS} s; a ${(update.length / 1024).toFixed(0)} KB room; ${LOADED_ROOMS} loaded rooms`,
);
for (const start of [startService, startReference]) {
  const server = await start();
  try {
    const r = await relay(server);
    const warm = await load(server, update, false);
    const cold = server.name.startsWith('brisklane') ? await load(server, update, true) : null;
    const perRoom = await memoryPerRoom(server, update);
    console.log(`\n${server.name}`);
    console.log(`  relay latency   p50 ${r.p50.toFixed(2)} ms, p99 ${r.p99.toFixed(2)} ms (${r.samples} samples)`);
    console.log(`  server CPU      ${(r.cpu * 100).toFixed(1)} % of one core`);
    console.log(
      `  first step 2    ${warm.toFixed(1)} ms with the room loaded` +
        (cold === null ? ' (rooms of the reference live only while held)' : `, ${cold.toFixed(1)} ms loaded from storage`),
    );
    console.log(`  memory per room ${perRoom.toFixed(0)} KiB resident`);
  } finally {
    await server.stop();
  }
}
