import { describe, expect, it } from 'vitest';
import { duplicateBlock } from './side-menu';

describe('duplicateBlock', () => {
  it('copies the type and the text runs only; mentions and links lose their inner fields', () => {
    const block = {
      id: 'b1',
      type: 'heading',
      props: { level: 2 },
      content: [
        { type: 'text', text: 'Hi ', styles: { bold: true } },
        { type: 'mention', props: { type: 'user', id: 'u1', label: 'Jo' } },
        { type: 'link', href: 'https://x.test', content: [{ type: 'text', text: 'x', styles: {} }] },
      ],
    };
    expect(duplicateBlock(block)).toEqual({
      id: 'b1-copy',
      type: 'heading',
      content: [
        { type: 'text', text: 'Hi ', styles: { bold: true } },
        { type: 'mention', text: undefined, styles: undefined },
        { type: 'link', text: undefined, styles: undefined },
      ],
    });
  });

  it('gives a block without inline content an empty copy', () => {
    expect(duplicateBlock({ id: 'i1', type: 'image', props: { url: 'u' } })).toEqual({
      id: 'i1-copy',
      type: 'image',
      content: [],
    });
  });
});
