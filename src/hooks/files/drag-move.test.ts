import { describe, expect, it } from 'vitest';
import {
  DOC_DRAG_TYPE,
  FILE_DRAG_TYPE,
  docDropChange,
  draggedItem,
  draggedKinds,
  dropChange,
  type DropTarget,
} from './drag-move';

const inFolder = { id: 'x', folder: { id: 'd1' }, project: { id: 's1' } };
const atTop = { id: 'x', folder: null, project: { id: 's1' } };

describe('moving by drag', () => {
  it.each<[string, typeof inFolder | typeof atTop, DropTarget, object | null, object | null]>([
    ['onto its own folder: nothing', inFolder, { folder: 'd1' }, null, null],
    ['onto another folder', inFolder, { folder: 'd2' }, { file: 'x', folder: 'd2' }, { wall: 'x', folder: 'd2' }],
    [
      'onto its own space from a folder: to the top level',
      inFolder,
      { space: 's1' },
      { file: 'x', project: 's1', folder: null },
      { wall: 'x', project: 's1', folder: null },
    ],
    ['onto its own space at the top level: nothing', atTop, { space: 's1' }, null, null],
    [
      'onto another space',
      atTop,
      { space: 's2' },
      { file: 'x', project: 's2', folder: null },
      { wall: 'x', project: 's2', folder: null },
    ],
  ])('%s', (_, item, target, fileChange, docChange) => {
    expect(dropChange(item, target)).toEqual(fileChange);
    expect(docDropChange(item, target)).toEqual(docChange);
  });

  it('reads what a drag carries: kinds while under way, the item on drop', () => {
    const carrying = (payload: Record<string, string>) => ({
      types: Object.keys(payload),
      getData: (type: string) => payload[type] ?? '',
    });
    expect(draggedKinds([FILE_DRAG_TYPE, 'text/plain'])).toEqual(['File']);
    expect(draggedKinds(['Files'])).toEqual([]);
    expect(draggedItem(carrying({ [DOC_DRAG_TYPE]: 'w1' }))).toEqual({ type: 'Wall', id: 'w1' });
    expect(draggedItem(carrying({ [FILE_DRAG_TYPE]: 'f1' }))).toEqual({ type: 'File', id: 'f1' });
    expect(draggedItem(carrying({ 'text/plain': 'space' }))).toBeNull();
  });
});
