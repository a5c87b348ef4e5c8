import { describe, expect, it } from 'vitest';
import type { Task } from '@/js/types';
import type { TaskColumn } from '@/hooks/states';
import { planTaskDrop, type DropResult } from './task-drop';
import { quickAddVariables } from './task-variables';

const tasks = (column: string, ...positions: number[]): Task[] =>
  positions.map((position, index) => ({
    id: `${column}${index}`,
    positionSection: position,
    positionDuedate: position,
    positionAsignee: position,
  }));
const sections: TaskColumn[] = [{ id: 'todo' }, { id: 'done' }];
const drop = (task: string, from: [string, number], to: [string, number] | null): DropResult => ({
  draggableId: task,
  type: 'task',
  source: { droppableId: from[0], index: from[1] },
  destination: to && { droppableId: to[0], index: to[1] },
});
const now = new Date(2026, 5, 10, 15, 30);
const midnight = (days: number) => new Date(2026, 5, 10 + days).toISOString();

describe('task drops', () => {
  const board = { todo: tasks('t', 4, 5, 6, 7), done: tasks('d', 5, 12), empty: [] };

  it.each([
    ['outside any column', drop('t0', ['todo', 0], null), []],
    ['at the same place', drop('t1', ['todo', 1], ['todo', 1]), []],
    [
      'to the top of another column',
      drop('t0', ['todo', 0], ['done', 0]),
      [{ id: 't0', stateProject: 'done', positionSection: 4 }],
    ],
    ['between two', drop('t0', ['todo', 0], ['done', 1]), [{ id: 't0', stateProject: 'done', positionSection: 8.5 }]],
    ['to the bottom', drop('t0', ['todo', 0], ['done', 2]), [{ id: 't0', stateProject: 'done', positionSection: 13 }]],
    // Within its own column the list is taken without the task first: index 2 is between 6 and 7.
    ['down within its column', drop('t0', ['todo', 0], ['todo', 2]), [{ id: 't0', positionSection: 6.5 }]],
  ])('%s', (_, result, expected) => {
    expect(planTaskDrop(result, 'section', sections, board, now)).toEqual(expected);
  });

  it('into an empty column gives position 1', () => {
    expect(planTaskDrop(drop('t0', ['todo', 0], ['empty', 0]), 'section', [...sections, { id: 'empty' }], board, now)).toEqual([
      { id: 't0', stateProject: 'empty', positionSection: 1 },
    ]);
  });

  it('sets or clears the due date from the due-date column', () => {
    const columns: TaskColumn[] = [
      { id: '2', value: 'next7days' },
      { id: '5', value: 'unassigned' },
    ];
    expect(planTaskDrop(drop('x', ['1', 0], ['2', 0]), 'duedate', columns, {}, now)).toEqual([
      { id: 'x', deadline: midnight(7), positionDuedate: 1 },
    ]);
    expect(planTaskDrop(drop('x', ['1', 0], ['5', 0]), 'duedate', columns, {}, now)).toEqual([
      { id: 'x', deadline: null, positionDuedate: 1 },
    ]);
  });

  it('the column without assignees removes them all', () => {
    const columns: TaskColumn[] = [{ id: 'no-assignees', ids: [] }];
    expect(planTaskDrop(drop('x', ['u1', 0], ['no-assignees', 0]), 'assignee', columns, {}, now)).toEqual([
      { id: 'x', users: [], positionAsignee: 1 },
    ]);
  });

  it('renumbers the column when no number is left between the neighbours', () => {
    const tight = { todo: tasks('t', 1, 1 + Number.EPSILON) };
    expect(planTaskDrop(drop('x', ['done', 0], ['todo', 1]), 'section', sections, tight, now)).toEqual([
      { id: 'x', stateProject: 'todo', positionSection: 2 },
      { id: 't1', positionSection: 3 },
    ]);
  });
});

describe('quick-add variables', () => {
  const base = { name: 'New', spaceId: 's1', personalSpaceId: 'me', listId: null, userId: 'u1', id: 'c1', color: '#FB8C72', now };

  it('puts the task last in its column under every grouping', () => {
    const variables = quickAddVariables({ ...base, group: 'section', column: { id: 'todo' }, tasks: tasks('t', 3, 8.5, 5) });
    expect(variables).toMatchObject({ positionSection: 9.5, positionDuedate: 9.5, positionAsignee: 9.5, stateProject: 'todo' });
    expect(variables.users).toEqual(['u1']);
    const empty = quickAddVariables({ ...base, group: 'section', column: { id: 'todo' }, tasks: [] });
    expect(empty).toMatchObject({ positionSection: 1, positionDuedate: 1, positionAsignee: 1 });
  });

  it('takes the column without assignee, the due-date column, the list and the personal space', () => {
    expect(quickAddVariables({ ...base, group: 'assignee', column: { id: 'no-assignees', ids: [] }, tasks: [] }).users).toEqual(
      [],
    );
    expect(quickAddVariables({ ...base, group: 'duedate', column: { id: '4', value: 'later' }, tasks: [] }).deadline).toBe(
      midnight(14),
    );
    expect(quickAddVariables({ ...base, group: 'duedate', column: { id: '1', value: 'today' }, tasks: [] }).deadline).toBe(
      now.toISOString(),
    );
    const overview = quickAddVariables({
      ...base,
      spaceId: null,
      listId: 'l1',
      group: 'section',
      column: { id: 'todo' },
      tasks: [],
    });
    expect(overview).toMatchObject({ project: 'me', sprint: 'l1' });
    expect(
      quickAddVariables({ ...base, listId: 'unassigned', group: 'section', column: { id: 'todo' }, tasks: [] }).sprint,
    ).toBeNull();
  });
});
