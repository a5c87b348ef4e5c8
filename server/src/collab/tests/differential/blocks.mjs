// Seeded random documents as the block editor writes them (blocks with props, styled text,
// links, mentions, tables, nested children, file blocks), edited concurrently at the Yjs
// level by three peers the way the editor's binding edits them. Returns the updates and
// the block JSON the editor kit reads from the result.
import * as Y from 'yjs';
import { BlockNoteEditor, BlockNoteSchema, createInlineContentSpec, defaultInlineContentSpecs } from '@blocknote/core';
import { blocksToYXmlFragment, yXmlFragmentToBlocks } from '@blocknote/core/yjs';
import { prng } from './scenario.mjs';

const Mention = createInlineContentSpec(
  { type: 'mention', propSchema: { type: { default: 'user' }, id: { default: '' }, label: { default: '' } }, content: 'none' },
  { render: () => ({ dom: null }) },
);
const schema = BlockNoteSchema.create({ inlineContentSpecs: { ...defaultInlineContentSpecs, mention: Mention } });
export const editor = BlockNoteEditor.create({ schema });

const WORDS = ['Hello', ' world', 'é', '日本', '😀', ' ', 'plan', '\n'];
const STYLES = [
  {},
  { bold: true },
  { italic: true, underline: true },
  { textColor: 'red' },
  { backgroundColor: 'hblue', textColor: 'white' },
  { code: true, strike: true },
];

const inline = (r) =>
  Array.from({ length: 1 + r.int(4) }, () => {
    const k = r.int(6);
    if (k === 0)
      return { type: 'mention', props: { type: r.pick(['user', 'task', 'doc']), id: 'id' + r.int(9), label: r.pick(WORDS) } };
    if (k === 1)
      return {
        type: 'link',
        href: 'https://example.com/' + r.int(3),
        content: [{ type: 'text', text: r.pick(WORDS), styles: r.pick(STYLES) }],
      };
    return { type: 'text', text: r.pick(WORDS), styles: r.pick(STYLES) };
  });

let nextId = 0;
const block = (r, depth) => {
  const id = 'b' + nextId++;
  const children = depth < 2 && r.chance(0.3) ? [block(r, depth + 1)] : [];
  switch (r.int(10)) {
    case 0:
      return {
        id,
        type: 'heading',
        props: { level: 1 + r.int(3), textColor: r.pick(['default', 'blue']) },
        content: inline(r),
        children,
      };
    case 1:
      return { id, type: 'checkListItem', props: { checked: r.chance(0.5) }, content: inline(r), children };
    case 2:
      return { id, type: 'numberedListItem', props: r.chance(0.5) ? { start: 3 } : {}, content: inline(r), children };
    case 3:
      return { id, type: 'codeBlock', props: { language: r.pick(['text', 'js']) }, content: r.pick(WORDS) };
    case 4:
      return {
        id,
        type: 'table',
        content: { type: 'tableContent', rows: [0, 1].map(() => ({ cells: [0, 1, 2].map(() => inline(r)) })) },
      };
    case 5:
      return {
        id,
        type: r.pick(['image', 'file', 'video', 'audio']),
        props: { url: 'https://cdn/x' + r.int(9), name: r.pick(WORDS), caption: r.chance(0.5) ? 'cap' : '' },
      };
    case 6:
      return { id, type: 'quote', content: inline(r) };
    case 7:
      return { id, type: 'bulletListItem', props: { textAlignment: r.pick(['left', 'center']) }, content: inline(r), children };
    default:
      return { id, type: 'paragraph', props: { backgroundColor: r.pick(['default', 'yellow']) }, content: inline(r), children };
  }
};

// Every XmlText inside a fragment, depth first.
const texts = (type, out = []) => {
  type.toArray().forEach((c) => {
    if (c instanceof Y.XmlText) out.push(c);
    else if (c instanceof Y.XmlElement) texts(c, out);
  });
  return out;
};
const elements = (type, out = []) => {
  type.toArray().forEach((c) => {
    if (c instanceof Y.XmlElement) {
      out.push(c);
      elements(c, out);
    }
  });
  return out;
};

const MARKS = [
  { bold: {} },
  { italic: {} },
  { textColor: { stringValue: 'green' } },
  { link: { href: 'https://example.com/z' } },
  { bold: null },
];

const edit = (r, doc) => {
  const fragment = doc.getXmlFragment('document-store');
  const op = r.int(10);
  const all = texts(fragment);
  if (op < 6 && all.length > 0) {
    const t = r.pick(all);
    if (t.length > 0 && r.chance(0.3)) {
      const at = r.int(t.length);
      t.delete(at, 1 + r.int(Math.min(3, t.length - at)));
    } else if (t.length > 0 && r.chance(0.3)) {
      const at = r.int(t.length);
      t.format(at, 1 + r.int(Math.min(4, t.length - at)), r.pick(MARKS));
    } else {
      t.insert(r.int(t.length + 1), r.pick(WORDS), r.chance(0.3) ? r.pick(MARKS) : {});
    }
  } else if (op < 8) {
    const el = r.pick(elements(fragment).filter((e) => ['heading', 'paragraph', 'checkListItem'].includes(e.nodeName)) || []);
    if (el) {
      if (el.nodeName === 'heading') el.setAttribute('level', 1 + r.int(3));
      else if (el.nodeName === 'checkListItem') el.setAttribute('checked', r.chance(0.5));
      else el.setAttribute('textColor', r.pick(['red', 'default']));
    }
  } else {
    const group = fragment.get(0);
    if (group instanceof Y.XmlElement && group.length > 1) group.delete(r.int(group.length), 1);
  }
};

export const runBlocksScenario = (seed, steps = 25) => {
  const r = prng(seed);
  nextId = 0;
  const origin = new Y.Doc();
  origin.clientID = 1 + r.int(0xffffffff);
  blocksToYXmlFragment(
    editor,
    Array.from({ length: 2 + r.int(5) }, () => block(r, 0)),
    origin.getXmlFragment('document-store'),
  );
  const start = Y.encodeStateAsUpdate(origin);
  const docs = [0, 1, 2].map(() => {
    const d = new Y.Doc();
    d.clientID = 1 + r.int(0xffffffff);
    Y.applyUpdate(d, start);
    return d;
  });
  const updates = [start];
  docs.forEach((d) =>
    d.on('update', (u, o) => {
      if (o !== 'remote') updates.push(u);
    }),
  );
  for (let i = 0; i < steps; i++) {
    edit(r, r.pick(docs));
    if (r.chance(0.2)) {
      const [a, b] = r.shuffle(docs);
      Y.applyUpdate(b, Y.encodeStateAsUpdate(a, Y.encodeStateVector(b)), 'remote');
    }
  }
  const order = [start, ...r.shuffle(updates.slice(1))];
  const reader = new Y.Doc();
  order.forEach((u) => Y.applyUpdate(reader, u));
  return { updates: order, blocks: yXmlFragmentToBlocks(editor, reader.getXmlFragment('document-store')) };
};
