// The reference the rooms are measured against: a plain Node y-websocket server built from
// yjs, y-protocols and ws, as y-websocket's own server utilities work (one Y.Doc and awareness
// per room, in memory, no access checks, no storage). Prints its port when listening.
import { WebSocketServer } from 'ws';
import * as Y from 'yjs';
import * as syncProtocol from 'y-protocols/sync';
import * as awarenessProtocol from 'y-protocols/awareness';
import * as encoding from 'lib0/encoding';
import * as decoding from 'lib0/decoding';

const messageSync = 0;
const messageAwareness = 1;
const messageQueryAwareness = 3;
const rooms = new Map();

function room(name) {
  let r = rooms.get(name);
  if (r) return r;
  const doc = new Y.Doc({ gc: true });
  const awareness = new awarenessProtocol.Awareness(doc);
  awareness.setLocalState(null);
  r = { doc, awareness, conns: new Map() };
  doc.on('update', (update) => {
    const encoder = encoding.createEncoder();
    encoding.writeVarUint(encoder, messageSync);
    syncProtocol.writeUpdate(encoder, update);
    const message = encoding.toUint8Array(encoder);
    for (const conn of r.conns.keys()) conn.send(message);
  });
  awareness.on('update', ({ added, updated, removed }, origin) => {
    const changed = added.concat(updated, removed);
    const ids = r.conns.get(origin);
    if (ids) {
      for (const id of added) ids.add(id);
      for (const id of removed) ids.delete(id);
    }
    const encoder = encoding.createEncoder();
    encoding.writeVarUint(encoder, messageAwareness);
    encoding.writeVarUint8Array(encoder, awarenessProtocol.encodeAwarenessUpdate(awareness, changed));
    const message = encoding.toUint8Array(encoder);
    for (const conn of r.conns.keys()) conn.send(message);
  });
  rooms.set(name, r);
  return r;
}

const wss = new WebSocketServer({ host: '127.0.0.1', port: Number(process.argv[2] ?? 0) });
wss.on('connection', (conn, request) => {
  const name = (request.url ?? '/').slice(1).split('?')[0];
  const r = room(name);
  r.conns.set(conn, new Set());
  conn.binaryType = 'arraybuffer';
  conn.on('message', (data) => {
    const decoder = decoding.createDecoder(new Uint8Array(data));
    const encoder = encoding.createEncoder();
    const kind = decoding.readVarUint(decoder);
    if (kind === messageSync) {
      encoding.writeVarUint(encoder, messageSync);
      syncProtocol.readSyncMessage(decoder, encoder, r.doc, conn);
      if (encoding.length(encoder) > 1) conn.send(encoding.toUint8Array(encoder));
    } else if (kind === messageAwareness) {
      awarenessProtocol.applyAwarenessUpdate(r.awareness, decoding.readVarUint8Array(decoder), conn);
    } else if (kind === messageQueryAwareness) {
      encoding.writeVarUint(encoder, messageAwareness);
      encoding.writeVarUint8Array(
        encoder,
        awarenessProtocol.encodeAwarenessUpdate(r.awareness, Array.from(r.awareness.getStates().keys())),
      );
      conn.send(encoding.toUint8Array(encoder));
    }
  });
  conn.on('close', () => {
    const ids = r.conns.get(conn);
    r.conns.delete(conn);
    awarenessProtocol.removeAwarenessStates(r.awareness, Array.from(ids ?? []), null);
    if (r.conns.size === 0) {
      r.doc.destroy();
      rooms.delete(name);
    }
  });
  const encoder = encoding.createEncoder();
  encoding.writeVarUint(encoder, messageSync);
  syncProtocol.writeSyncStep1(encoder, r.doc);
  conn.send(encoding.toUint8Array(encoder));
});
wss.on('listening', () => console.log(`listening ${wss.address().port}`));
