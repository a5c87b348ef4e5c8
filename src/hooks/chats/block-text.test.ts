import { describe, expect, it } from 'vitest';
import { blocksToText, composeMessage, parseBlocks } from './block-text';

const text = (value: string) => ({ type: 'text', text: value, styles: {} });
const mention = (type: string, id: string, label: string) => ({ type: 'mention', props: { type, id, label } });
const paragraph = (...content: object[]) => ({ id: 'b', type: 'paragraph', props: {}, content, children: [] });

describe('blocksToText', () => {
  it.each([
    [
      'people take "@", other mentions "#", each followed by a blank',
      [paragraph(text('Hello '), mention('user', 'u1', 'User One'), text(' see '), mention('task', 't1', 'Plan Q3'))],
      'Hello @User One  see #Plan Q3 ',
      [
        { type: 'user', idMention: 'u1', label: 'User One', start: 6, end: 16 },
        { type: 'task', idMention: 't1', label: 'Plan Q3', start: 21, end: 30 },
      ],
    ],
    [
      'blocks are lines, and offsets run on across them',
      [paragraph(text('a')), paragraph(mention('doc', 'd1', 'Notes'))],
      'a\n#Notes ',
      [{ type: 'doc', idMention: 'd1', label: 'Notes', start: 2, end: 9 }],
    ],
    [
      'a link reads as its first text, else its address',
      [
        paragraph(
          { type: 'link', href: 'https://x.test', content: [text('site')] },
          { type: 'link', href: 'https://y.test', content: [] },
        ),
      ],
      'sitehttps://y.test',
      [],
    ],
    [
      'offsets count as the service counts: a picture emoji is two',
      [paragraph(text('🎉 '), mention('user', 'u1', 'Bo'))],
      '🎉 @Bo ',
      [{ type: 'user', idMention: 'u1', label: 'Bo', start: 3, end: 7 }],
    ],
  ])('%s', (_, blocks, expectedText, expectedEntities) => {
    expect(blocksToText(blocks)).toEqual({ text: expectedText, entities: expectedEntities });
  });
});

describe('composeMessage', () => {
  it('sends nothing for an editor of empty or blank paragraphs', () => {
    expect(composeMessage([paragraph(), paragraph(text('   ')), { ...paragraph(), content: undefined }])).toBeNull();
  });

  it('strips the empty paragraphs around the message and keeps those inside it', () => {
    const blocks = [paragraph(), paragraph(text('one')), paragraph(), paragraph(text('two')), paragraph(text(' '))];
    const composed = composeMessage(blocks);
    expect(JSON.parse(composed!.body)).toEqual(blocks.slice(1, 4));
    expect(bodyLines(composed!.body)).toEqual(['one', '', 'two']);
  });

  it('reads back what it wrote, mentions and all', () => {
    const composed = composeMessage([paragraph(text('hi '), mention('user', 'u1', 'Jo Lee'))])!;
    expect(composed.entities).toEqual([{ type: 'user', idMention: 'u1', label: 'Jo Lee', start: 3, end: 11 }]);
    expect(blocksToText(parseBlocks(composed.body)!).entities).toEqual(composed.entities);
  });
});

describe('parseBlocks', () => {
  it.each([
    ['plain text', 'hello [1]', null],
    ['an array of numbers', '[1, 2]', null],
    ['an empty array', '[]', null],
    ['broken JSON', '[{"type":', null],
    ['blocks, with blanks around', ' [{"type":"paragraph"}] ', [{ type: 'paragraph' }]],
  ])('%s', (_, body, expected) => {
    expect(parseBlocks(body)).toEqual(expected);
  });
});

function bodyLines(body: string) {
  return blocksToText(parseBlocks(body)!).text.split('\n');
}
