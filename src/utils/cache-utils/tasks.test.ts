import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { GET_TASK } from '@/js/queries';
import { getDueDateCategory } from './due-date';
import { removeTaskWithSubtasksFromCache, updateTaskCache } from './tasks';
import { idsIn, newCache, record, state, taskDetailRecord, taskRecord, user, writeTasks } from './test-fixtures';

// Noon, so that "later today" and "earlier today" both exist.
const NOW = new Date(2026, 5, 10, 12, 0, 0);
const at = (days: number, hours = 12) => new Date(2026, 5, 10 + days, hours, 0, 0).toISOString();

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});
afterEach(() => vi.useRealTimers());

describe('getDueDateCategory', () => {
  it.each([
    [null, 'unassigned'],
    ['not a date', 'unassigned'],
    [at(-1, 23), 'overdue'],
    [at(0, 0), 'today'],
    [at(0, 23), 'today'],
    [at(1, 9), 'next7days'],
    [at(7, 0), 'next7days'],
    [at(7, 1), 'later'],
    [at(30), 'later'],
  ])('%s is %s', (deadline, category) => {
    expect(getDueDateCategory(deadline, NOW)).toBe(category);
  });
});

describe('updateTaskCache', () => {
  it('moves a task between state columns and keeps its place in the whole-space list', () => {
    const cache = newCache();
    writeTasks(cache, { project: 'p1' }, [taskRecord('t0'), taskRecord('t1'), taskRecord('t2')]);
    writeTasks(cache, { project: 'p1', stateProject: 'sA' }, [taskRecord('t0'), taskRecord('t1')]);
    writeTasks(cache, { project: 'p1', stateProject: 'sB' }, [taskRecord('t9', { stateProject: state('sB') })]);

    updateTaskCache(cache, { __typename: 'Task', id: 't1', stateProject: state('sB') });

    expect(idsIn(cache, 'getTasksNew:{"project":"p1","stateProject":"sA"}')).toEqual(['t0']);
    expect(idsIn(cache, 'getTasksNew:{"project":"p1","stateProject":"sB"}')).toEqual(['t1', 't9']);
    expect(idsIn(cache, 'getTasksNew:{"project":"p1"}')).toEqual(['t0', 't1', 't2']);
    expect(record(cache, 'Task:t1')?.stateProject).toEqual({ __ref: 'StateType:sB' });
  });

  it('moves a task between due-date lists; the recent list keeps it in place', () => {
    const cache = newCache();
    const today = taskRecord('t1', { deadline: at(0, 18) });
    writeTasks(cache, { duedate: 'today' }, [today]);
    writeTasks(cache, { duedate: 'next7days' }, [taskRecord('t2', { deadline: at(2) })]);
    writeTasks(cache, { duedate: 'recently' }, [taskRecord('t0'), today]);

    updateTaskCache(cache, { __typename: 'Task', id: 't1', deadline: at(5) });

    expect(idsIn(cache, 'getTasksNew:{"duedate":"today"}')).toEqual([]);
    expect(idsIn(cache, 'getTasksNew:{"duedate":"next7days"}')).toEqual(['t1', 't2']);
    expect(idsIn(cache, 'getTasksNew:{"duedate":"recently"}')).toEqual(['t0', 't1']);
  });

  it('files a task by its exact set of assignees', () => {
    const cache = newCache();
    writeTasks(cache, { assignees: [] }, []);
    writeTasks(cache, { assignees: ['uB', 'uA'] }, []);
    writeTasks(cache, { assignees: ['uA'] }, []);

    updateTaskCache(cache, taskRecord('free'));
    updateTaskCache(cache, taskRecord('pair', { users: [user('uA'), user('uB')] }));

    expect(idsIn(cache, 'getTasksNew:{"assignees":[]}')).toEqual(['free']);
    expect(idsIn(cache, 'getTasksNew:{"assignees":["uB","uA"]}')).toEqual(['pair']);
    expect(idsIn(cache, 'getTasksNew:{"assignees":["uA"]}')).toEqual([]);
  });

  it('never adds a task twice, and a second delivery keeps its position', () => {
    const cache = newCache();
    writeTasks(cache, { stateProject: 'sA' }, [taskRecord('t0')]);
    const incoming = taskRecord('t1');
    updateTaskCache(cache, incoming);
    updateTaskCache(cache, incoming);
    updateTaskCache(cache, { ...incoming, name: 'Renamed' });
    expect(idsIn(cache, 'getTasksNew:{"stateProject":"sA"}')).toEqual(['t1', 't0']);
    expect(record(cache, 'Task:t1')?.name).toBe('Renamed');
  });

  it('patches only fields the record already has, and points getTask at the record', () => {
    const cache = newCache();
    cache.writeQuery({ query: GET_TASK, variables: { id: 't1' }, data: { getTask: taskDetailRecord('t1') } });
    updateTaskCache(cache, { __typename: 'Task', id: 't1', name: 'New', unknownField: 5 });
    expect(record(cache, 'Task:t1')).toMatchObject({ name: 'New' });
    expect(record(cache, 'Task:t1')).not.toHaveProperty('unknownField');
    expect(cache.readQuery<{ getTask: { name: string } }>({ query: GET_TASK, variables: { id: 't1' } })?.getTask.name).toBe(
      'New',
    );
  });

  it('sums the duration of given time entries into totalTrackedTime', () => {
    const cache = newCache();
    writeTasks(cache, {}, [taskRecord('t1')]);
    updateTaskCache(cache, {
      __typename: 'Task',
      id: 't1',
      trackingTimes: [
        { __typename: 'TrackingTime', id: 'e1', duration: 60 },
        { __typename: 'TrackingTime', id: 'e2', duration: null },
        { __typename: 'TrackingTime', id: 'e3', duration: 30 },
      ],
    });
    expect(record(cache, 'Task:t1')?.totalTrackedTime).toBe(90);
  });

  it('removes a task carrying the deletion marker from every list and evicts it', () => {
    const cache = newCache();
    writeTasks(cache, { stateProject: 'sA' }, [taskRecord('t1'), taskRecord('t2')]);
    writeTasks(cache, { duedate: 'recently' }, [taskRecord('t1')]);
    updateTaskCache(cache, { id: 't1', delete: true });
    expect(idsIn(cache, 'getTasksNew:{"stateProject":"sA"}')).toEqual(['t2']);
    expect(idsIn(cache, 'getTasksNew:{"duedate":"recently"}')).toEqual([]);
    expect(record(cache, 'Task:t1')).toBeUndefined();
  });

  it('warns and changes nothing without an id', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const cache = newCache();
    writeTasks(cache, {}, [taskRecord('t1')]);
    updateTaskCache(cache, { name: 'x' });
    expect(warn).toHaveBeenCalledWith('updateTaskCache called without task.id - this should not happen');
    expect(idsIn(cache, 'getTasksNew:{}')).toEqual(['t1']);
  });

  it('never creates a list that is not cached', () => {
    const cache = newCache();
    updateTaskCache(cache, taskRecord('t1'));
    expect(idsIn(cache, 'getTasksNew:{}')).toBeUndefined();
    expect(record(cache, 'Task:t1')).toBeUndefined();
  });
});

it('removeTaskWithSubtasksFromCache drops the task and its subtasks, evicting only the task', () => {
  const cache = newCache();
  const parent = { __typename: 'Task', id: 'p', name: 'Parent' };
  writeTasks(cache, {}, [
    taskRecord('p'),
    taskRecord('c1', { parentTask: parent }),
    taskRecord('other'),
    taskRecord('c2', { parentTask: parent }),
  ]);
  removeTaskWithSubtasksFromCache(cache, 'p');
  expect(idsIn(cache, 'getTasksNew:{}')).toEqual(['other']);
  expect(record(cache, 'Task:p')).toBeUndefined();
});
