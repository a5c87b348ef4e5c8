import { expect, it } from 'vitest';
import { idsIn, newCache, taskRecord, writeTasks } from '@/utils/cache-utils/test-fixtures';
import { appendTasksPage } from './task-pages';

it('appends a page to its own column list only, never twice the same task', () => {
  const cache = newCache();
  writeTasks(cache, { project: 'p1', stateProject: 'sA' }, [taskRecord('t1')]);
  writeTasks(cache, { project: 'p1', stateProject: 'sB' }, [taskRecord('t9')]);
  writeTasks(cache, { stateProject: 'sA' }, [taskRecord('t5')]);

  appendTasksPage(cache, { project: 'p1', stateProject: 'sA', first: 10, skip: 10 }, [
    taskRecord('t1'),
    taskRecord('t2'),
    taskRecord('t2'),
  ]);

  expect(idsIn(cache, 'getTasksNew:{"project":"p1","stateProject":"sA"}')).toEqual(['t1', 't2']);
  expect(idsIn(cache, 'getTasksNew:{"project":"p1","stateProject":"sB"}')).toEqual(['t9']);
  expect(idsIn(cache, 'getTasksNew:{"stateProject":"sA"}')).toEqual(['t5']);
});
