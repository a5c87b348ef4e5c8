import { describe, expect, it } from 'vitest';
import type { Task } from '@/js/types';
import {
  assigneeColumnId,
  buildAssigneeColumns,
  buildDueDateColumns,
  columnTitle,
  emptyStatePicture,
  nextStatePosition,
  reorderStates,
} from './columns';
import { stateStyle, statePicture } from './state-styles';

describe('state positions', () => {
  it.each([
    [[1, 2, 7], 8],
    [[], 1],
    [[null, 3], 4],
  ])('states at %j get a new one at %i', (positions, expected) => {
    expect(nextStatePosition(positions.map((position) => ({ position })))).toBe(expected);
  });

  it('moving the third of four states to the front renumbers all four', () => {
    const states = ['a', 'b', 'c', 'd'].map((id, index) => ({ id, position: index * 3 }));
    expect(reorderStates(states, 'c', 0).map((state) => [state.id, state.position])).toEqual([
      ['c', 1],
      ['a', 2],
      ['b', 3],
      ['d', 4],
    ]);
  });
});

describe('built columns', () => {
  it('due-date columns come in their fixed order, with unassigned only where asked', () => {
    expect(buildDueDateColumns(true).map((column) => [column.id, column.value, column.position])).toEqual([
      ['1', 'today', 1],
      ['2', 'next7days', 2],
      ['3', 'overdue', 3],
      ['4', 'later', 4],
      ['5', 'unassigned', 5],
    ]);
    expect(buildDueDateColumns(false).map((column) => column.value)).not.toContain('unassigned');
  });

  it('one assignee column per set of users, whatever their order', () => {
    const task = (id: string, users: [string, string][], positionAsignee = 1) =>
      ({ id, positionAsignee, users: users.map(([uid, firstname]) => ({ id: uid, firstname })) }) as Task;
    const columns = buildAssigneeColumns([
      task(
        '1',
        [
          ['uB', 'Bea'],
          ['uA', 'Al'],
        ],
        4,
      ),
      task('2', []),
      task('3', [
        ['uA', 'Al'],
        ['uB', 'Bea'],
      ]),
    ]);
    expect(columns.map((column) => [column.id, column.value, column.position])).toEqual([
      ['uA-uB', 'Bea, Al', 4],
      ['no-assignees', 'No Assignees', 1],
    ]);
    expect(assigneeColumnId(['uB', 'uA'])).toBe(assigneeColumnId(['uA', 'uB']));
  });

  it('translates the due-date names wherever they appear and leaves other names alone', () => {
    expect(columnTitle('today')).toEqual({ key: 'taskmanagement.today', text: 'Today' });
    expect(columnTitle('unassigned').text).toBe('No Due Date');
    expect(columnTitle('Doing')).toEqual({ text: 'Doing' });
  });

  it('pictures: empty-state number capped at 5, unknown icons drawn as icon 6', () => {
    expect(emptyStatePicture(9)).toBe('/images/collages/StateTask5.svg');
    expect(emptyStatePicture(2)).toBe('/images/collages/StateTask2.svg');
    expect(stateStyle(42)).toEqual(stateStyle(6));
    expect(statePicture(0)).toBe('/images/basiced/IconDefined6.png');
  });
});
