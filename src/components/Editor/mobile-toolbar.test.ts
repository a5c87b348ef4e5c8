import { describe, expect, it } from 'vitest';
import { insertedBlock } from './mobile-toolbar';

describe('insertedBlock', () => {
  it('makes a table of two rows of three cells, each one empty text item', () => {
    const empty = [{ type: 'text', text: '', styles: {} }];
    const row = { cells: [empty, empty, empty] };
    expect(insertedBlock('table')).toEqual({ type: 'table', content: { type: 'tableContent', rows: [row, row] } });
  });

  it.each(['image', 'video', 'audio', 'file'] as const)('makes an empty %s block to upload into', (kind) => {
    expect(insertedBlock(kind)).toEqual({ type: kind });
  });
});
