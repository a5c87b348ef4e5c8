import { describe, expect, it } from 'vitest';
import { act, waitFor } from '@testing-library/react';
import type { FilterType, Task } from '@/js/types';
import { scriptedClient } from '@/test-support/apollo';
import { renderHookWithProviders } from '@/test-support/render';
import { taskRecord } from '@/utils/cache-utils/test-fixtures';
import { updateTaskCache } from '@/utils/cache-utils';
import { defaultDisplay } from './display-settings';
import { groupTasks } from './group-tasks';
import { processColumnTasks } from './column-tasks';
import { useColumnTasks } from './use-column-tasks';

const settings = (fields: Partial<FilterType> = {}): FilterType => ({ ...defaultDisplay('task', 'p1'), ...fields });
const NOW = new Date(2026, 5, 10, 12);

describe('processColumnTasks', () => {
  const tasks = [
    taskRecord('late', { name: 'Ship', positionSection: 3, sprint: { id: 'L1' }, deadline: new Date(2026, 5, 20).toISOString() }),
    taskRecord('stateless', { stateProject: null }),
    taskRecord('today', { name: 'Ship it', positionSection: 1, deadline: new Date(2026, 5, 10, 18).toISOString() }),
    taskRecord('other', { name: 'Plan', positionSection: 2 }),
  ] as unknown as Task[];
  const ids = (list: Task[]) => list.map((task) => task.id);

  it.each([
    ['drops tasks without a state and orders by position', {}, ['today', 'other', 'late']],
    ['keeps one list', { listId: 'L1' }, ['late']],
    ['keeps tasks in no list', { listId: 'unassigned' }, ['today', 'other']],
    ['keeps the due-date category of its column', { duedate: 'today' }, ['today']],
    ['takes every task in the recent column', { duedate: 'recently' }, ['today', 'other', 'late']],
    ['searches names', { search: ' SHIP ' }, ['today', 'late']],
  ] as const)('%s', (_name, options, expected) => {
    const { search, ...rest } = options as { search?: string; listId?: string; duedate?: string };
    expect(ids(processColumnTasks(tasks, { ...rest, settings: settings({ search: search ?? '' }), now: NOW }))).toEqual(expected);
  });
});

describe('groupTasks', () => {
  it('counts every task of a column before filtering and keeps completed tasks out of due dates', () => {
    const done = { __typename: 'StateType', id: 'sDone', value: 'Completed', icon: 4 };
    const tasks = [
      taskRecord('a', { priority: 3 }),
      taskRecord('b', { priority: 0 }),
      taskRecord('c', { stateProject: done, completedAt: NOW.toISOString() }),
    ] as unknown as Task[];
    const states = [
      { id: 'sA', value: 'A' },
      { id: 'sDone', value: 'Completed' },
    ];
    const bySection = groupTasks(tasks, states, settings({ filter: 'urgent', completed: 'all' }), { now: NOW });
    expect(bySection.map((column) => [column.id, column.tasks?.map((task) => task.id), column.nTasks])).toEqual([
      ['sA', ['a'], 2],
      ['sDone', [], 1],
    ]);
    const byDate = groupTasks(tasks, states, settings({ group: 'duedate' }), { now: NOW, includeUnassigned: true });
    expect(byDate.find((column) => column.value === 'unassigned')?.nTasks).toBe(2);
  });
});

/** A service that holds `total` tasks in column sA and pages through them as asked. */
function pagedClient(total: number) {
  const { client, sent } = scriptedClient((variables, operation) => {
    if (operation.operationName !== 'GetTasksNew') {
      return { data: { [operation.operationName === 'GetUsers' ? 'getUsers' : 'getProjects']: [] } };
    }
    const { first, skip } = variables as { first: number; skip: number };
    const page = Array.from({ length: Math.max(0, Math.min(first, total - skip)) }, (_, index) =>
      taskRecord(`t${skip + index}`, { positionSection: skip + index }),
    );
    return { data: { getTasksNew: page } };
  });
  const renderColumn = (stateProject: string) =>
    renderHookWithProviders(() => useColumnTasks('p1', { stateProject }, null, settings()), { client });
  return { client, renderColumn, sent };
}

describe('useColumnTasks', () => {
  it('loads the next page with skip, and stops at a short page', async () => {
    const { renderColumn, sent } = pagedClient(14);
    const { result } = renderColumn('sA');
    await waitFor(() => expect(result.current.tasks).toHaveLength(10));
    expect(result.current.hasMore).toBe(true);
    await act(() => result.current.loadMore());
    await waitFor(() => expect(result.current.tasks).toHaveLength(14));
    expect(result.current.hasMore).toBe(false);
    const taskRequests = sent.filter((operation) => operation.name === 'GetTasksNew');
    expect(taskRequests.map((operation) => operation.variables.skip)).toEqual([0, 10]);
  });

  it('an empty next page after exactly ten changes nothing and ends paging', async () => {
    const { result } = pagedClient(10).renderColumn('sA');
    await waitFor(() => expect(result.current.hasMore).toBe(true));
    await act(() => result.current.loadMore());
    expect(result.current.tasks).toHaveLength(10);
    expect(result.current.hasMore).toBe(false);
  });

  it('follows a task that another user moves into the column', async () => {
    const { client, renderColumn } = pagedClient(2);
    const { result } = renderColumn('sB');
    await waitFor(() => expect(result.current.rawTasks).toHaveLength(2));
    act(() =>
      updateTaskCache(
        client,
        taskRecord('moved', { stateProject: { __typename: 'StateType', id: 'sB', icon: 1, value: 'B' }, positionSection: -1 }),
      ),
    );
    await waitFor(() => expect(result.current.tasks[0]?.id).toBe('moved'));
  });
});
