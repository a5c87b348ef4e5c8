import { describe, expect, it } from 'vitest';
import type { Task } from '@/js/types';
import { ancestorsOf, neighbourTask, subtaskMoves, subtasksOf, tickState } from './task-view-order';
import { entryChanges, taskChangeVariables } from './use-initialize-task';

const states = [
  { id: 'done', position: 3, value: 'Completed' },
  { id: 'todo', position: 1, value: 'To do' },
  { id: 'doing', position: 2, value: 'Doing' },
];
const task = (id: string, fields: Record<string, unknown> = {}) => ({ id, ...fields }) as unknown as Task;

describe('previous and next', () => {
  // Stored order: c1 in a later column comes first; s has no state.
  const tasks = [
    task('c1', { stateProject: { id: 'doing' } }),
    task('a1', { stateProject: { id: 'todo' } }),
    task('s'),
    task('a2', { stateProject: { id: 'todo' } }),
  ];

  it.each([
    ['a1', 1, 'a2'],
    ['a2', 1, 'c1'],
    ['c1', 1, 'a1'], // wraps at the end
    ['a1', -1, 'c1'], // wraps at the start
    ['c1', -1, 'a2'],
  ] as const)('from %s by %i is %s', (from, step, expected) => {
    expect(neighbourTask(tasks, states, from, step)?.id).toBe(expected);
  });

  it('does nothing with fewer than two tasks in columns', () => {
    expect(neighbourTask([tasks[0], tasks[2]], states, 'c1', 1)).toBeNull();
  });
});

describe('the subtask tree', () => {
  const tree = [
    task('root'),
    task('b', { parentTask: { id: 'root' }, userPosition: 0, createdAt: '2026-01-02' }),
    task('a', { parentTask: { id: 'root' }, userPosition: 0, createdAt: '2026-01-01' }),
    task('p', { parentTask: { id: 'root' }, userPosition: 5 }),
    task('deep', { parentTask: { id: 'a' } }),
    task('loop1', { parentTask: { id: 'loop2' } }),
    task('loop2', { parentTask: { id: 'loop1' } }),
  ];

  it('starts from the top ancestor and survives a loop of parents', () => {
    expect(ancestorsOf(tree, 'deep').map((entry) => entry.id)).toEqual(['root', 'a']);
    expect(ancestorsOf(tree, 'root')).toEqual([]);
    expect(ancestorsOf(tree, 'loop1').map((entry) => entry.id)).toEqual(['loop2']);
  });

  it('shows placed subtasks first, then unplaced ones oldest first', () => {
    expect(subtasksOf(tree, 'root').map((entry) => entry.id)).toEqual(['p', 'a', 'b']);
  });

  it.each([
    ['all placed: to the top', [10, 20, 30], 2, 0, [{ id: 's2', position: -90 }]],
    ['all placed: between', [10, 20, 30], 0, 1, [{ id: 's0', position: 25 }]],
    ['all placed: to the end', [10, 20, 30], 0, 2, [{ id: 's0', position: 130 }]],
    [
      'unplaced ones: renumbered in the new order, only changes sent',
      [100, 0, 0],
      2,
      0,
      [
        { id: 's2', position: 100 },
        { id: 's0', position: 200 },
        { id: 's1', position: 300 },
      ],
    ],
    ['same place: nothing', [10, 20], 1, 1, []],
  ] as const)('%s', (_name, positions, from, to, expected) => {
    const shown = positions.map((userPosition, index) => ({ id: `s${index}`, userPosition }));
    expect(subtaskMoves(shown, from, to)).toEqual(expected);
  });

  it('ticks to the completion state, else the last, and unticks to the first', () => {
    expect(tickState(states, true)?.id).toBe('done');
    expect(
      tickState(
        states.filter((state) => state.id !== 'done'),
        true,
      )?.id,
    ).toBe('doing');
    expect(tickState(states, false)?.id).toBe('todo');
  });
});

describe('task view changes', () => {
  it('sends records as ids and only the fields given', () => {
    expect(
      taskChangeVariables('t1', {
        stateProject: { id: 's1' },
        users: [{ id: 'u1' }, { id: 'u2' }],
        sprint: null,
        cover: '',
        length: { __typename: 'Length', hours: 2, days: 0, weeks: 0, minutes: 0 },
        trackingTimes: [],
      } as unknown as Partial<Task>),
    ).toEqual({
      id: 't1',
      stateProject: 's1',
      users: ['u1', 'u2'],
      sprint: null,
      cover: '',
      length: { hours: 2, days: 0, weeks: 0, minutes: 0 },
    });
  });

  it('turns a new list of entries into additions and removals', () => {
    const entry = (id: string) => ({ id, duration: 60 });
    const { added, removed } = entryChanges([entry('a'), entry('b')], [entry('b'), entry('c')]);
    expect(added.map((item) => item.id)).toEqual(['c']);
    expect(removed.map((item) => item.id)).toEqual(['a']);
  });
});
