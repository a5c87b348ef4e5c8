// Chat fan-out benchmark: one message in a space reaches every socket subscribed to its chat.
//
//   node bench/chats/fanout.mjs        # BENCH_SOCKETS=1000 BENCH_MESSAGES=20 to change it
//   BENCH_SOCKETS=10000 node bench/chats/fanout.mjs   # the 10,000-socket goal: p99 < 100 ms
//
// Starts the built service on loopback over a fresh data folder, signs one member in, opens
// BENCH_SOCKETS graphql-transport-ws sockets each subscribed to subMessage, then sends
// BENCH_MESSAGES messages to the space one after another. For each message it records the time
// from sending the mutation to each socket's arrival; prints p50/p99 over all arrivals, the
// time until the last socket had each message (p50/p99), the service's CPU, and the service's
// resident memory per open socket (growth from before the first socket to after the last).
import WebSocket from 'ws';
import { cpuSeconds, percentile, rssMiB, sleep, startBenchService } from '../support/service.mjs';

const SOCKETS = Number(process.env.BENCH_SOCKETS ?? 1000);
const MESSAGES = Number(process.env.BENCH_MESSAGES ?? 20);
// Sockets open this many at a time: enough to be quick, few enough not to look like a flood.
const OPENING_BATCH = 100;

async function startService() {
  const service = await startBenchService('chats');
  return { ...service, init: { authorization: `Bearer ${service.token}`, user: service.user } };
}

/** A socket subscribed to subMessage; `onMessage(id)` sees each arriving message id. */
function subscribe(service, onMessage) {
  return new Promise((done, fail) => {
    const ws = new WebSocket(`ws://127.0.0.1:${service.port}/graphql`, 'graphql-transport-ws');
    ws.once('error', fail);
    ws.once('open', () => ws.send(JSON.stringify({ type: 'connection_init', payload: service.init })));
    ws.on('message', (data) => {
      const frame = JSON.parse(String(data));
      if (frame.type === 'connection_ack') {
        ws.send(
          JSON.stringify({
            id: '1',
            type: 'subscribe',
            payload: { query: 'subscription SubMessage { subMessage { id body author { id } project { id } } }' },
          }),
        );
        // A pong after the subscribe proves the subscription is in place.
        ws.send(JSON.stringify({ type: 'ping' }));
      } else if (frame.type === 'pong') {
        done(ws);
      } else if (frame.type === 'next') {
        onMessage(frame.payload.data.subMessage.id);
      } else if (frame.type === 'error') {
        fail(new Error(JSON.stringify(frame.payload)));
      }
    });
  });
}

const body = (text) =>
  JSON.stringify([{ id: 'b', type: 'paragraph', props: {}, content: [{ type: 'text', text, styles: {} }], children: [] }]);

async function main() {
  const service = await startService();
  try {
    const arrivals = new Map(); // message id → arrival times
    const sockets = [];
    const record = (id) => {
      const list = arrivals.get(id) ?? [];
      list.push(performance.now());
      arrivals.set(id, list);
    };
    const rssBefore = rssMiB(service.pid);
    while (sockets.length < SOCKETS) {
      const batch = Math.min(OPENING_BATCH, SOCKETS - sockets.length);
      sockets.push(...(await Promise.all(Array.from({ length: batch }, () => subscribe(service, record)))));
    }
    const perSocketKiB = ((rssMiB(service.pid) - rssBefore) * 1024) / SOCKETS;
    const perArrival = [];
    const untilLast = [];
    const cpuBefore = cpuSeconds(service.pid);
    const started = performance.now();
    for (let n = 0; n < MESSAGES; n++) {
      const sentAt = performance.now();
      const { setMessage } = await service.gql(
        'mutation ($b: String, $p: ID) { setMessage(body: $b, type: "text", project: $p) { id } }',
        { b: body(`message ${n}`), p: service.space },
      );
      for (let wait = 0; (arrivals.get(setMessage.id)?.length ?? 0) < SOCKETS; wait++) {
        if (wait > 3000) throw new Error(`message ${n} reached ${arrivals.get(setMessage.id)?.length ?? 0} sockets`);
        await sleep(2);
      }
      const times = arrivals.get(setMessage.id).map((t) => t - sentAt);
      perArrival.push(...times);
      untilLast.push(Math.max(...times));
    }
    const cpu = cpuSeconds(service.pid) - cpuBefore;
    const wall = (performance.now() - started) / 1000;
    perArrival.sort((a, b) => a - b);
    untilLast.sort((a, b) => a - b);
    const ms = (v) => `${v.toFixed(1)} ms`;
    console.log(`chat fan-out: ${MESSAGES} messages to ${SOCKETS} subscribed sockets of one space`);
    console.log(`  delivery per socket   p50 ${ms(percentile(perArrival, 50))}  p99 ${ms(percentile(perArrival, 99))}`);
    console.log(`  until the last socket p50 ${ms(percentile(untilLast, 50))}  p99 ${ms(percentile(untilLast, 99))}`);
    console.log(`  service CPU ${(cpu / wall).toFixed(2)} of one core over ${wall.toFixed(1)} s`);
    console.log(`  service memory ${perSocketKiB.toFixed(1)} KiB per subscribed socket`);
    for (const ws of sockets) ws.terminate();
  } finally {
    await service.stop();
  }
}

await main();
