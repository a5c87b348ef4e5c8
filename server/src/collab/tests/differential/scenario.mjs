// Seeded random editing sessions on three yjs documents: concurrent text edits with
// formatting and embeds, map and array values of every kind, XML elements with attributes,
// undo, and updates exchanged between the documents in shuffled order. Returns every
// update the documents emitted (local and re-broadcast ones, so some overlap).
import * as Y from 'yjs';

export const prng = (seed) => {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
    shuffle: (list) => {
      const out = list.slice();
      for (let i = out.length - 1; i > 0; i--) {
        const j = Math.floor(next() * (i + 1));
        [out[i], out[j]] = [out[j], out[i]];
      }
      return out;
    },
  };
};

const WORDS = ['a', 'lorem', ' ', 'ipsum ', 'é', '日本', '😀', 'x😀y', '\n', 'dolor sit', '\u00a0'];
const KEYS = ['title', 'b', '10', '2', 'a key', 'ü'];

const randomValue = (r, depth = 0) => {
  switch (r.int(depth > 1 ? 7 : 9)) {
    case 0:
      return r.int(1000) - 500;
    case 1:
      return r.pick([0.5, 0.1, -2.75, 1e21, 3000000000, 1.5e-7, -0]);
    case 2:
      return r.pick(WORDS);
    case 3:
      return r.chance(0.5);
    case 4:
      return null;
    case 5:
      return new Uint8Array([r.int(256), r.int(256)]);
    case 6:
      return r.pick([2 ** 40, -(2 ** 35), 123456789]);
    case 7: {
      const o = {};
      for (let i = r.int(4); i > 0; i--) o[r.pick(KEYS)] = randomValue(r, depth + 1);
      return o;
    }
    default:
      return Array.from({ length: r.int(3) }, () => randomValue(r, depth + 1));
  }
};

const FORMATS = [
  { bold: true },
  { italic: true },
  { bold: null },
  { textColor: 'red' },
  { link: { href: 'https://example.com' } },
  { backgroundColor: 'hblue', textColor: 'white' },
];

const editText = (r, text) => {
  const len = text.length;
  const op = r.int(10);
  if (op < 5 || len === 0) {
    text.insert(r.int(len + 1), r.pick(WORDS), r.chance(0.4) ? r.pick(FORMATS) : undefined);
  } else if (op < 8) {
    const at = r.int(len);
    text.delete(at, 1 + r.int(Math.min(5, len - at)));
  } else if (op < 9) {
    const at = r.int(len);
    text.format(at, 1 + r.int(Math.min(6, len - at)), r.pick(FORMATS));
  } else {
    text.insertEmbed(r.int(len + 1), { image: r.pick(WORDS) });
  }
};

const editXml = (r, fragment) => {
  const op = r.int(6);
  const len = fragment.length;
  if (op === 0 || len === 0) {
    const el = new Y.XmlElement(r.pick(['paragraph', 'heading', 'blockContainer']));
    fragment.insert(r.int(len + 1), [el]);
    el.setAttribute('id', String(r.int(100)));
    const t = new Y.XmlText();
    el.insert(0, [t]);
    t.insert(0, r.pick(WORDS));
  } else if (op === 1) {
    fragment.delete(r.int(len), 1);
  } else {
    const el = fragment.get(r.int(len));
    if (el instanceof Y.XmlElement) {
      if (op === 2) el.setAttribute(r.pick(['level', 'textColor', 'id']), String(r.int(4)));
      else if (op === 3) el.removeAttribute('level');
      else {
        const t = el.get(0);
        if (t instanceof Y.XmlText) editText(r, t);
      }
    }
  }
};

const edit = (r, doc, undo) => {
  const op = r.int(20);
  if (op < 8) editText(r, doc.getText('text'));
  else if (op < 11) {
    const map = doc.getMap('map');
    if (r.chance(0.2)) map.delete(r.pick(KEYS));
    else if (r.chance(0.1)) map.set(r.pick(KEYS), new Y.Map());
    else if (r.chance(0.05)) map.set('sub', new Y.Doc({ guid: 'sub-' + r.int(9), meta: r.chance(0.5) ? { n: 1 } : null }));
    else map.set(r.pick(KEYS), randomValue(r));
  } else if (op < 14) {
    const arr = doc.getArray('array');
    if (arr.length > 0 && r.chance(0.3)) {
      const at = r.int(arr.length);
      arr.delete(at, 1 + r.int(Math.min(3, arr.length - at)));
    } else {
      arr.insert(
        r.int(arr.length + 1),
        Array.from({ length: 1 + r.int(3) }, () => randomValue(r)),
      );
    }
  } else if (op < 18) editXml(r, doc.getXmlFragment('document-store'));
  else if (op < 19) undo.undo();
  else undo.redo();
};

// Runs one session. `steps` edits in all; docs exchange updates now and then.
export const runScenario = (seed, steps = 40) => {
  const r = prng(seed);
  const docs = [0, 1, 2].map((i) => {
    const doc = new Y.Doc();
    doc.clientID = r.chance(0.3) ? i + 1 : 1 + r.int(0xfffffffe);
    return doc;
  });
  const updates = [];
  const inboxes = docs.map(() => []);
  docs.forEach((doc, i) => {
    doc.on('update', (update, origin) => {
      if (origin === 'remote' && !r.chance(0.15)) return;
      updates.push(update);
      if (origin !== 'remote')
        inboxes.forEach((box, j) => {
          if (j !== i) box.push(update);
        });
    });
  });
  const undos = docs.map(
    (doc) =>
      new Y.UndoManager([doc.getText('text'), doc.getArray('array'), doc.getXmlFragment('document-store')], {
        captureTimeout: 0,
      }),
  );
  for (let step = 0; step < steps; step++) {
    const i = r.int(3);
    docs[i].transact(() => {
      for (let k = 1 + r.int(2); k > 0; k--) edit(r, docs[i], undos[i]);
    });
    if (r.chance(0.25)) {
      const j = r.int(3);
      const box = inboxes[j];
      const take = r.shuffle(box.splice(0, box.length));
      // Deliver some now in shuffled order, keep the rest for later.
      const keep = take.filter(() => r.chance(0.2));
      take.filter((u) => !keep.includes(u)).forEach((u) => Y.applyUpdate(docs[j], u, 'remote'));
      box.push(...keep);
    }
  }
  return { docs, updates: r.shuffle(updates), r };
};
