import { describe, expect, it } from 'vitest';
import { boardDropPosition, calculateNewPosition, findHighestPosition, renumberColumn, sortSubtasks } from './positions';

const column = (...positions: (number | null)[]) =>
  positions.map((positionSection, index) => ({ id: `t${index}`, positionSection }));

describe('board drop position', () => {
  it.each([
    ['an empty column', column(), 0, 1],
    ['before the first', column(5, 8), 0, 4],
    ['between two', column(4, 5), 1, 4.5],
    ['after the last, past the highest', column(3, 12, 7), 3, 13],
    ['a missing position counts as 1', column(null, 3), 1, 2],
    ['negative positions', column(-3, -1), 1, -2],
  ])('%s', (_, list, index, expected) => {
    expect(boardDropPosition(list, index, 'positionSection')).toBe(expected);
  });

  it('keeps landing between its neighbours over many inserts at one spot, then asks for renumbering', () => {
    const list = column(1, 2);
    let inserts = 0;
    for (;;) {
      const position = boardDropPosition(list, 1, 'positionSection');
      if (position === null) break;
      expect(position).toBeGreaterThan(list[0].positionSection!);
      expect(position).toBeLessThan(list[1].positionSection!);
      list.splice(1, 0, { id: `n${inserts++}`, positionSection: position });
    }
    expect(inserts).toBeGreaterThan(40);
    const changes = renumberColumn(list, 1, 'moved', 'positionSection');
    const final = new Map(list.map((task) => [task.id, task.positionSection]));
    for (const change of changes) final.set(change.id, change.position);
    const order = ['t0', 'moved', ...list.slice(1).map((task) => task.id)];
    expect(order.map((id) => final.get(id))).toEqual(order.map((_, index) => index + 1));
  });

  it('renumbering sends only the tasks whose position changes', () => {
    expect(renumberColumn(column(1, 2, 3), 3, 'x', 'positionSection')).toEqual([{ id: 'x', position: 4 }]);
  });

  it('the highest position ignores missing values and is 0 for none', () => {
    expect(findHighestPosition(column(3, 8.5, 5), 'positionSection')).toBe(8.5);
    expect(findHighestPosition(column(-4, null), 'positionSection')).toBe(-4);
    expect(findHighestPosition([], 'positionSection')).toBe(0);
    expect(findHighestPosition(undefined, 'positionSection')).toBe(0);
  });
});

describe('list rule', () => {
  const spaces = (...positions: number[]) => positions.map((position) => ({ position }));
  it.each([
    ['the only item', spaces(7), 0, 0, 100],
    ['to the top', spaces(100, 200, 300), 2, 0, 0],
    ['to the end', spaces(100, 200, 300), 0, 2, 400],
    ['between two', spaces(100, 200, 300), 0, 1, 250],
    ['unplaced items count as 0', [{ position: 0 }, {}, { position: 50 }], 2, 1, 0],
  ])('%s', (_, items, source, destination, expected) => {
    expect(calculateNewPosition(items, source, destination)).toBe(expected);
  });

  it('orders subtasks by position, unplaced last and oldest first', () => {
    const subtasks = [
      { id: 'a', userPosition: 0, createdAt: '2026-01-02' },
      { id: 'b', userPosition: 20, createdAt: '2026-01-01' },
      { id: 'c', userPosition: null, createdAt: '2026-01-01' },
      { id: 'd', userPosition: 10, createdAt: '2026-01-03' },
    ];
    expect([...subtasks].sort(sortSubtasks).map((task) => task.id)).toEqual(['d', 'b', 'c', 'a']);
  });
});
