import { BlockNoteEditor } from '@blocknote/core';
import { describe, expect, it } from 'vitest';
import { editorSchema } from '../schema';
import { actions } from './ai-constants';
import { actionsOf, buildAiRequest, menuGroup } from './ai-request';
import { answerToBlocks, clearAiMarks, markedContent } from './answer-blocks';

const blocks = [{ id: 'b1', type: 'paragraph', content: [{ type: 'text', text: 'Hello', styles: {} }] }];

describe('the request the writing tool posts', () => {
  it.each([
    ['a creative action sends the selected text', { action: 'shorter', selectedText: 'Some words' }, 'shorter', 'Some words'],
    ['Translate, then French', { action: 'translate', secondOption: 'french', selectedText: 'Hi' }, 'translate to french', 'Hi'],
    [
      'Change tone, then formal',
      { action: 'changetone', secondOption: 'formal', selectedText: 'Hey' },
      'changetone to formal',
      'Hey',
    ],
    [
      'a typed request is the action itself',
      { action: 'custom', secondOption: 'Make it a haiku', selectedText: 'Rain' },
      'Make it a haiku',
      'Rain',
    ],
    [
      'Continue carries the answer shown so far',
      { action: 'continue', selectedText: 'Rain', answer: 'Drops fall' },
      'continue',
      'Drops fall',
    ],
    ['a doc-generative action sends the blank it selected', { action: 'writearticle', selectedText: ' ' }, 'writearticle', ' '],
  ] as const)('%s', (_, input, action, message) => {
    const body = buildAiRequest({ answer: '', blocks, title: 'Plan', ...input });
    expect(body).toEqual({ action, message, context: { blocks, title: 'Plan' } });
  });

  it('sends an empty title when the record has none', () => {
    expect(buildAiRequest({ action: 'improve', selectedText: 'x', answer: '', blocks: [] }).context).toEqual({
      blocks: [],
      title: '',
    });
  });
});

describe('the actions the menu offers', () => {
  it.each([
    [
      { hasMessage: true, inTask: true, selectedText: 'long text' },
      'interactive',
      ['replace', 'insert', 'continue', 'retry', 'discard'],
    ],
    [{ hasMessage: false, inTask: true, selectedText: 'long text' }, 'task-generative', ['writedescription']],
    [
      { hasMessage: false, inTask: false, selectedText: 'ab' },
      'creative',
      ['shorter', 'longer', 'improve', 'spelling', 'simplify', 'summarize', 'translate', 'changetone'],
    ],
    [
      { hasMessage: false, inTask: false, selectedText: ' ' },
      'doc-generative',
      ['writearticle', 'writedocumentation', 'writeemail', 'writeletter', 'writereport', 'writesocialmediapost'],
    ],
  ] as const)('%o gives the %s actions', (situation, group, values) => {
    expect(menuGroup(situation)).toBe(group);
    expect(actionsOf(group).map((action) => action.value)).toEqual(values);
  });

  it('has a label key under aitool for every action', () => {
    for (const action of actions) expect(action.labelKey).toBe(`aitool.${action.value}`);
  });
});

describe('the AI marking', () => {
  it.each([
    [
      'a marked block loses both colours on every item, keeping its other styles',
      [
        {
          id: 'a',
          content: [
            { type: 'text', text: 'Hi', styles: { bold: true, textColor: 'white', backgroundColor: 'hblue' } },
            { type: 'text', text: ' there', styles: { textColor: 'red' } },
            { type: 'mention', props: { type: 'user', id: 'u', label: 'Jo' } },
          ],
        },
      ],
      [
        {
          id: 'a',
          content: [
            { type: 'text', text: 'Hi', styles: { bold: true } },
            { type: 'text', text: ' there', styles: {} },
            { type: 'mention', props: { type: 'user', id: 'u', label: 'Jo' } },
          ],
        },
      ],
    ],
    [
      'the blank put in to have something selected goes',
      [{ id: 'b', content: [{ type: 'text', text: ' ', styles: { textColor: 'white', backgroundColor: 'hblue' } }] }],
      [{ id: 'b', content: [] }],
    ],
    [
      'unmarked blocks, empty blocks and tables are left alone',
      [
        { id: 'c', content: [{ type: 'text', text: 'Plain', styles: { textColor: 'red' } }] },
        { id: 'd', content: [] },
        { id: 'e', content: { type: 'tableContent', rows: [] } },
      ],
      [],
    ],
  ])('%s', (_, documentBlocks, updates) => {
    expect(clearAiMarks(documentBlocks)).toEqual(updates);
  });

  it('marks a block for "Ask AI" only where items carry styles', () => {
    expect(markedContent([{ type: 'text', text: 'x', styles: { bold: true } }, { type: 'mention' }])).toEqual([
      { type: 'text', text: 'x', styles: { bold: true, textColor: 'white', backgroundColor: 'hblue' } },
      { type: 'mention' },
    ]);
  });
});

describe('the answer as blocks', () => {
  const editor = BlockNoteEditor.create({ schema: editorSchema });
  const shape = (list: unknown[]): unknown[] =>
    (list as { type: string; props: Record<string, unknown>; content?: { text?: string }[]; children: unknown[] }[]).map(
      (block) => ({
        type: block.type,
        ...(block.type === 'heading' ? { level: block.props.level } : {}),
        text: Array.isArray(block.content) ? block.content.map((item) => item.text ?? '').join('') : undefined,
        children: shape(block.children),
      }),
    );

  it.each([
    ['a paragraph', 'Just text.', [{ type: 'paragraph', text: 'Just text.', children: [] }]],
    [
      'a heading and a list',
      '## Plan\n\n- one\n- two',
      [
        { type: 'heading', level: 2, text: 'Plan', children: [] },
        { type: 'bulletListItem', text: 'one', children: [] },
        { type: 'bulletListItem', text: 'two', children: [] },
      ],
    ],
    ['bold inside a numbered list', '1. **first**', [{ type: 'numberedListItem', text: 'first', children: [] }]],
    ['empty text, as one empty paragraph', '', [{ type: 'paragraph', text: '', children: [] }]],
  ])('%s', (_, markdown, expected) => {
    expect(shape(answerToBlocks(editor, markdown))).toEqual(expected);
  });

  it('leaves out the import block ids, so each insertion gets fresh ones', () => {
    const [block] = answerToBlocks(editor, 'Hello') as { id?: string }[];
    expect(block.id).toBeUndefined();
  });
});
