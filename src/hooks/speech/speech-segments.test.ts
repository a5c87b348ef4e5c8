import { describe, expect, it } from 'vitest';
import { finishSegments } from './segments';
import { insertSpeechSegmentIntoEditor, isBlankBlock, type SpeechBlock, type SpeechEditor } from './insert-segment';

describe('finishSegments', () => {
  it.each([
    ['an interim text pending at stop is the last segment', ['one'], ' two ', '', ['one', 'two'], ['two']],
    ['the final text is not written twice', ['one', 'two'], '', 'two', ['one', 'two'], []],
    ['an interim text stays when the final text is one already written', ['one'], 'two', 'one', ['one', 'two'], ['two']],
    [
      'the final text replaces the interim guess at the same words',
      ['one'],
      'tw',
      'two three',
      ['one', 'two three'],
      ['two three'],
    ],
    ['blank entries are dropped', ['one', ' '], '  ', '', ['one'], []],
  ])('%s', (_label, segments, interim, final, expected, added) => {
    expect(finishSegments(segments, interim, final)).toEqual({ segments: expected, added });
  });
});

/** A document of paragraphs as plain data, with the editor calls dictation makes. */
function fakeEditor(blocks: SpeechBlock[]): SpeechEditor & { blocks: SpeechBlock[] } {
  let next = 0;
  const doc = {
    blocks,
    getBlock: (id: string) => doc.blocks.find((b) => b.id === id),
    updateBlock: (id: string, update: { content: string }) => {
      const block = doc.blocks.find((b) => b.id === id)!;
      block.content = [{ type: 'text', text: update.content, styles: {} }];
    },
    insertBlocks: (inserted: { content: string }[], referenceId: string) => {
      const made = inserted.map((b) => ({ id: `new${(next += 1)}`, content: [{ type: 'text', text: b.content, styles: {} }] }));
      doc.blocks.splice(doc.blocks.findIndex((b) => b.id === referenceId) + 1, 0, ...made);
      return made;
    },
  };
  return doc;
}

const texts = (blocks: SpeechBlock[]) =>
  blocks.map((b) => (Array.isArray(b.content) ? b.content.map((i: { text?: string }) => i.text ?? '').join('') : ''));

describe('insertSpeechSegmentIntoEditor', () => {
  it('fills an empty line with the first segment and puts each further one below the previous', () => {
    const editor = fakeEditor([
      { id: 'a', content: [{ type: 'text', text: 'Before', styles: {} }] },
      { id: 'b', content: [] },
      { id: 'c', content: [{ type: 'text', text: 'After', styles: {} }] },
    ]);
    const last = { current: null as string | null };
    for (const segment of ['first', 'second', 'third'])
      insertSpeechSegmentIntoEditor({ editor, segment, afterBlockId: last.current ?? 'b', lastInsertedBlockIdRef: last });
    expect(texts(editor.blocks)).toEqual(['Before', 'first', 'second', 'third', 'After']);
  });

  it('adds a paragraph after a block with text, and does nothing for an empty segment or a block gone', () => {
    const editor = fakeEditor([{ id: 'a', content: [{ type: 'text', text: 'Hello', styles: {} }] }]);
    const last = { current: null as string | null };
    insertSpeechSegmentIntoEditor({ editor, segment: '  ', afterBlockId: 'a', lastInsertedBlockIdRef: last });
    insertSpeechSegmentIntoEditor({ editor, segment: 'lost', afterBlockId: 'gone', lastInsertedBlockIdRef: last });
    expect(texts(editor.blocks)).toEqual(['Hello']);
    insertSpeechSegmentIntoEditor({ editor, segment: 'world', afterBlockId: 'a', lastInsertedBlockIdRef: last });
    expect(texts(editor.blocks)).toEqual(['Hello', 'world']);
    expect(last.current).toBe('new1');
  });

  it('counts only blank text as a blank block', () => {
    expect(isBlankBlock({ id: 'x' })).toBe(true);
    expect(isBlankBlock({ id: 'x', content: [{ type: 'text', text: '  ' }] })).toBe(true);
    expect(isBlankBlock({ id: 'x', content: [{ type: 'mention', props: {} }] })).toBe(false);
    expect(isBlankBlock({ id: 'x', content: { type: 'tableContent', rows: [] } })).toBe(false);
  });
});
