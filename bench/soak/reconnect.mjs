// Reconnect soak: subscribers whose sockets drop at random still end up with every change.
//
//   node bench/soak/reconnect.mjs      # SOAK_CLIENTS=50 SOAK_CHANGES=5000 SOAK_SEED=1 to change it
//
// Starts the built service on loopback over a fresh data folder, signs one member in and opens
// SOAK_CLIENTS graphql-transport-ws sockets, each subscribed to the team's task events
// (subTask). A writer then makes SOAK_CHANGES changes one after another over HTTP: new tasks
// and renames of existing ones, each name carrying its version. Meanwhile every client drops
// its socket at random moments (now and then before the subscription is even acknowledged) and
// reconnects after a short pause. When the writer is done, every client reconnects for the
// last time, refetches the space's tasks and merges them into what its events told it.
//
// It fails (exit status 1) when any client's view lacks a task, holds one the writer never
// made or an older name than the last one, when one socket sees the same change twice or a
// task's versions going backwards, when the refetch lists a task twice, or when a few changes
// made after the last reconnection do not reach every client exactly once over its socket, or
// when the service still holds sockets once every client has gone.
import { readFileSync } from 'node:fs';
import WebSocket from 'ws';
import { rssMiB, sleep, startBenchService } from '../support/service.mjs';

const CLIENTS = Number(process.env.SOAK_CLIENTS ?? 50);
const CHANGES = Number(process.env.SOAK_CHANGES ?? 5000);
// One task for every five changes; the rest rename tasks already made.
const TASKS = Math.max(1, Math.round(CHANGES / 5));
// Changes made once every client is back, which must arrive over the sockets alone.
const TAIL = 20;
// How long a socket lives before it is dropped, and how long its client waits to come back.
const LIFETIME_MS = [20, 400];
const PAUSE_MS = [0, 60];

// A small seeded generator, so that a failing run can be repeated with SOAK_SEED.
let seed = Number(process.env.SOAK_SEED ?? 1) >>> 0 || 1;
const random = () => {
  seed ^= seed << 13;
  seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5;
  seed >>>= 0;
  return seed / 2 ** 32;
};
const between = ([low, high]) => low + random() * (high - low);

const SUBSCRIPTION = 'subscription SoakTasks($team: ID!) { subTask(team: $team) { id name } }';
const REFETCH = 'query SoakRefetch($p: ID) { getTasksNew(project: $p) { id name } }';

// Task names are "<number>.<version>"; a later version is a later change of the same task.
const versionOf = (name) => Number(String(name).split('.')[1]);

// The service's ends of the clients' sockets that are still open (established, or closed by
// the client and waiting for the service to let go): a dropped socket it never released.
function socketsStillHeld(servicePort, clientPorts) {
  const hex = (n) => n.toString(16).toUpperCase().padStart(4, '0');
  const ours = new Set([...clientPorts].map(hex));
  return readFileSync('/proc/net/tcp', 'utf8')
    .split('\n')
    .slice(1)
    .map((line) => line.trim().split(/\s+/))
    .filter(
      ([, local, remote, state]) =>
        local?.endsWith(`:${hex(servicePort)}`) && ours.has(remote.split(':')[1]) && (state === '01' || state === '08'),
    ).length;
}

function createClient(service, index, faults) {
  const client = {
    index,
    view: new Map(), // task id → latest name known
    tail: new Map(), // tail change name → arrivals on the current socket
    ports: new Set(), // the local port of every socket it opened
    connections: 0,
    drops: 0,
    events: 0,
    ws: null,
    subscribed: false,
    dropping: true,
  };
  let lifetime = null;

  const fault = (text) => faults.push(`client ${index}: ${text}`);

  const remember = (task) => {
    const known = client.view.get(task.id);
    if (!known || versionOf(known) < versionOf(task.name)) client.view.set(task.id, task.name);
  };

  client.connect = () =>
    new Promise((subscribed) => {
      const ws = new WebSocket(`ws://127.0.0.1:${service.port}/graphql`, 'graphql-transport-ws');
      client.ws = ws;
      client.subscribed = false;
      client.connections++;
      // What this one socket delivered: the same change twice, or versions of a task going
      // backwards, is the service's fault whatever happens to other sockets.
      const seen = new Set();
      const latest = new Map();
      let settled = false;
      const settle = () => {
        if (!settled) {
          settled = true;
          subscribed();
        }
      };
      ws.on('error', () => {});
      ws.on('close', () => {
        clearTimeout(lifetime);
        settle();
        if (client.ws !== ws) return;
        client.subscribed = false;
        // A pause that outlasts the dropping phase ends in nothing: the last reconnection is
        // made once, by the soak itself.
        if (client.dropping) setTimeout(() => client.dropping && client.connect(), between(PAUSE_MS));
      });
      ws.once('open', () => {
        client.ports.add(ws._socket.localPort);
        ws.send(JSON.stringify({ type: 'connection_init', payload: service.init }));
        if (client.dropping) {
          // Some sockets go before the service has even acknowledged them.
          lifetime = setTimeout(() => client.drop(ws), random() < 0.1 ? 0 : between(LIFETIME_MS));
        }
      });
      ws.on('message', (data) => {
        const frame = JSON.parse(String(data));
        if (frame.type === 'connection_ack') {
          ws.send(
            JSON.stringify({ id: 's', type: 'subscribe', payload: { query: SUBSCRIPTION, variables: { team: service.team } } }),
          );
          ws.send(JSON.stringify({ type: 'ping' }));
        } else if (frame.type === 'pong') {
          client.subscribed = true;
          settle();
        } else if (frame.type === 'next') {
          const task = frame.payload.data?.subTask;
          if (!task) return fault(`an event without its task: ${JSON.stringify(frame.payload)}`);
          client.events++;
          if (seen.has(task.name)) fault(`task ${task.id} change ${task.name} arrived twice on one socket`);
          seen.add(task.name);
          const before = latest.get(task.id);
          if (before !== undefined && versionOf(task.name) < before)
            fault(`task ${task.id} went back from version ${before} to ${task.name} on one socket`);
          latest.set(task.id, versionOf(task.name));
          remember(task);
          if (client.tail.has(task.name)) client.tail.set(task.name, client.tail.get(task.name) + 1);
        } else if (frame.type === 'error' || (frame.type === 'complete' && frame.id === 's')) {
          fault(`the subscription ended: ${JSON.stringify(frame)}`);
        }
      });
    });

  client.drop = (ws) => {
    if (ws.readyState === WebSocket.CLOSED) return;
    client.drops++;
    // No closing handshake: the connection is simply gone, as when a laptop lid shuts.
    ws.terminate();
  };

  client.refetch = async () => {
    const { getTasksNew } = await service.gql(REFETCH, { p: service.space });
    const ids = new Set();
    for (const task of getTasksNew) {
      if (ids.has(task.id)) fault(`the refetch listed task ${task.id} twice`);
      ids.add(task.id);
      remember(task);
    }
  };

  client.close = () => {
    client.dropping = false;
    clearTimeout(lifetime);
    client.ws?.terminate();
  };
  return client;
}

async function writeChanges(service, expected) {
  const ids = [];
  for (let change = 0; change < CHANGES; change++) {
    const create = ids.length === 0 || (ids.length < TASKS && random() < TASKS / CHANGES + 0.05);
    if (create) {
      const name = `${ids.length}.0`;
      const { setTask } = await service.gql('mutation ($n: String!, $p: ID) { setTask(name: $n, project: $p) { id } }', {
        n: name,
        p: service.space,
      });
      ids.push(setTask.id);
      expected.set(setTask.id, name);
    } else {
      await rename(service, expected, ids[Math.floor(random() * ids.length)]);
    }
    if ((change + 1) % 1000 === 0) console.log(`  ${change + 1} changes made`);
  }
  return ids;
}

async function rename(service, expected, id) {
  const [number, version] = expected.get(id).split('.');
  const name = `${number}.${Number(version) + 1}`;
  await service.gql('mutation ($id: ID!, $n: String) { ediTask(id: $id, name: $n) { id } }', { id, n: name });
  expected.set(id, name);
  return name;
}

async function waitFor(condition, what, ms = 30000) {
  for (const start = performance.now(); !condition(); await sleep(20))
    if (performance.now() - start > ms) throw new Error(`timed out waiting for ${what}`);
}

async function main() {
  const started = await startBenchService('soak');
  const service = { ...started, init: { authorization: `Bearer ${started.token}`, user: started.user } };
  const faults = [];
  const clients = Array.from({ length: CLIENTS }, (_, i) => createClient(service, i, faults));
  try {
    console.log(`reconnect soak: ${CLIENTS} clients dropping at random, ${CHANGES} changes, seed ${process.env.SOAK_SEED ?? 1}`);
    const rssBefore = rssMiB(service.pid);
    await Promise.all(clients.map((c) => c.connect()));
    const began = performance.now();
    const expected = new Map(); // task id → the name it was last given
    const ids = await writeChanges(service, expected);
    const writing = (performance.now() - began) / 1000;

    // The last reconnection: no more drops, each client comes back once more.
    for (const c of clients) {
      c.dropping = false;
      c.ws.terminate();
    }
    await sleep(50);
    await Promise.all(clients.map((c) => c.connect()));
    await waitFor(() => clients.every((c) => c.subscribed), 'every client to subscribe again');
    await Promise.all(clients.map((c) => c.refetch()));

    const tail = [];
    for (let n = 0; n < TAIL; n++) tail.push([ids[n % ids.length], null]);
    for (const c of clients) c.tail.clear();
    for (const entry of tail) {
      const [number, version] = expected.get(entry[0]).split('.');
      entry[1] = `${number}.${Number(version) + 1}`;
      for (const c of clients) c.tail.set(entry[1], 0);
      await rename(service, expected, entry[0]);
    }
    await waitFor(
      () => clients.every((c) => [...c.tail.values()].every((n) => n >= 1)),
      'the changes made after the last reconnection to reach every client',
    ).catch((error) => faults.push(error.message));
    await sleep(200); // a second copy would come right behind the first

    for (const c of clients) {
      for (const [name, arrivals] of c.tail)
        if (arrivals !== 1)
          faults.push(`client ${c.index}: change ${name} arrived ${arrivals} times after the last reconnection`);
      let missing = 0;
      let stale = 0;
      for (const [id, name] of expected) {
        const seen = c.view.get(id);
        if (seen === undefined) missing++;
        else if (seen !== name) stale++;
      }
      const unknown = [...c.view.keys()].filter((id) => !expected.has(id)).length;
      if (missing || stale || unknown)
        faults.push(`client ${c.index}: ${missing} tasks missing, ${stale} with an old name, ${unknown} never made`);
    }

    const connections = clients.reduce((n, c) => n + c.connections, 0);
    const drops = clients.reduce((n, c) => n + c.drops, 0);
    const events = clients.reduce((n, c) => n + c.events, 0);
    console.log(`  ${CHANGES} changes in ${writing.toFixed(1)} s over ${expected.size} tasks`);
    console.log(`  ${connections} connections, ${drops} dropped at random, ${events} events received`);
    console.log(`  service memory ${rssMiB(service.pid).toFixed(1)} MiB (${rssBefore.toFixed(1)} MiB before)`);

    for (const c of clients) c.close();
    const closedAt = performance.now();
    const ports = new Set(clients.flatMap((c) => [...c.ports]));
    const held = () => socketsStillHeld(service.port, ports);
    await waitFor(() => held() === 0, 'the service to release every socket', 5000).catch(() =>
      faults.push(`the service still holds ${held()} sockets that their clients dropped`),
    );
    console.log(`  every socket released ${((performance.now() - closedAt) / 1000).toFixed(1)} s after the clients left`);
  } catch (error) {
    faults.push(error.stack ?? String(error));
  } finally {
    for (const c of clients) c.close();
    await service.stop();
  }
  if (faults.length) {
    console.error(`${faults.length} faults:`);
    for (const f of faults.slice(0, 30)) console.error(`  ${f}`);
    process.exitCode = 1;
  } else {
    console.log('  every client holds every change, none twice');
  }
}

await main();
