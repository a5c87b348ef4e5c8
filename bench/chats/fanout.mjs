// Chat fan-out benchmark: one message in a space reaches every socket subscribed to its chat.
//
//   node bench/chats/fanout.mjs        # BENCH_SOCKETS=1000 BENCH_MESSAGES=20 to change it
//   BENCH_SOCKETS=10000 node bench/chats/fanout.mjs   # the 10,000-socket goal: p99 < 100 ms
//   BENCH_MEMBERS=100 …                               # sockets spread over 100 space members
//
// Starts the built service on loopback over a fresh data folder, signs BENCH_MEMBERS (default 1)
// members of one space in, opens BENCH_SOCKETS graphql-transport-ws sockets each subscribed to
// subMessage (taking the members in turn), then sends
// BENCH_MESSAGES messages to the space one after another. For each message it records the time
// from sending the mutation to each socket's arrival; prints p50/p99 over all arrivals, the
// time until the last socket had each message (p50/p99), the service's CPU, and the service's
// resident memory per open socket (growth from before the first socket to after the last).
import WebSocket from 'ws';
import { addTeamMember, cpuSeconds, percentile, rssMiB, sleep, startBenchService } from '../support/service.mjs';

const SOCKETS = Number(process.env.BENCH_SOCKETS ?? 1000);
const MESSAGES = Number(process.env.BENCH_MESSAGES ?? 20);
const MEMBERS = Math.max(1, Number(process.env.BENCH_MEMBERS ?? 1));
// Sockets open this many at a time: enough to be quick, few enough not to look like a flood.
const OPENING_BATCH = 100;

const connectionInit = (member) => ({ authorization: `Bearer ${member.token}`, user: member.user });

/** The service with a space of MEMBERS members; `inits` holds each member's socket greeting. */
async function startService() {
  const service = await startBenchService('chats');
  if (MEMBERS === 1) return { ...service, inits: [connectionInit(service)] };
  try {
    const others = [];
    for (let n = 1; n < MEMBERS; n++) others.push(await addTeamMember(service, `Member${n}`));
    const { getUser } = await service.gql('{ getUser { id } }');
    const { setProject } = await service.gql('mutation ($u: [ID!]) { setProject(name: "Crowd", users: $u) { id } }', {
      u: [getUser.id, ...others.map((member) => member.id)],
    });
    return { ...service, space: setProject.id, inits: [service, ...others].map(connectionInit) };
  } catch (error) {
    await service.stop();
    throw error;
  }
}

/** A socket subscribed to subMessage; `onMessage(id)` sees each arriving message id. */
function subscribe(service, init, onMessage) {
  return new Promise((done, fail) => {
    const ws = new WebSocket(`ws://127.0.0.1:${service.port}/graphql`, 'graphql-transport-ws');
    ws.once('error', fail);
    ws.once('open', () => ws.send(JSON.stringify({ type: 'connection_init', payload: init })));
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
      const first = sockets.length;
      const opening = Array.from({ length: batch }, (_, n) =>
        subscribe(service, service.inits[(first + n) % service.inits.length], record),
      );
      sockets.push(...(await Promise.all(opening)));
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
    console.log(`chat fan-out: ${MESSAGES} messages to ${SOCKETS} subscribed sockets of ${MEMBERS} member(s) of one space`);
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
