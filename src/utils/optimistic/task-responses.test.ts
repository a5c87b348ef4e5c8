import { describe, expect, it } from 'vitest';
import type { Task } from '@/js/types';
import { optimisticResponses } from './index';

const cached: Task = {
  __typename: 'Task',
  id: 't1',
  idCode: '7',
  name: 'Launch',
  positionSection: 4,
  positionDuedate: 2,
  positionAsignee: 1,
  deadline: '2026-06-01T10:00:00.000Z',
  priority: 2,
  files: [
    { __typename: 'File', id: 'f1' },
    { __typename: 'File', id: 'f2' },
  ] as Task['files'],
  users: [{ id: 'u1', firstname: 'Ann' }] as Task['users'],
  length: { hours: 3 },
};

describe('provisional task answers', () => {
  it('a new task keeps priority Low (0) and its client-made id', () => {
    const { setTask } = optimisticResponses.setTask({ id: 'cabc', name: 'New', priority: 0 });
    expect(setTask).toMatchObject({ id: 'cabc', priority: 0, letter: 'Ne', deadline: null, stateProject: null });
    expect(optimisticResponses.setTask({ name: 'x' }).setTask.id).toMatch(/^temp-task-\d+$/);
  });

  it('an update clears what is sent as null and keeps what is not sent', () => {
    const { ediTask } = optimisticResponses.ediTask({ id: 't1', deadline: null, priority: null }, cached);
    expect(ediTask).toMatchObject({ deadline: null, priority: null, name: 'Launch', positionSection: 4, idCode: '7' });
    expect(ediTask.files).toHaveLength(2);
    expect(ediTask.length).toMatchObject({ hours: 3, days: 0, weeks: 0, minutes: 0 });
    const moved = optimisticResponses.ediTask({ id: 't1', stateProject: { id: 's2', value: 'Done', icon: 3 } }, cached).ediTask;
    expect(moved.stateProject).toEqual({ __typename: 'StateType', id: 's2', value: 'Done', icon: 3 });
    expect(moved.deadline).toBe(cached.deadline);
  });

  it('a copy sorts right after its source and has no messages or files', () => {
    const { duplicateTask } = optimisticResponses.duplicateTask('c2', cached);
    expect(duplicateTask).toMatchObject({
      id: 'c2',
      positionSection: 4.00001,
      positionDuedate: 2.00001,
      files: [],
      messages: [],
    });
  });
});
