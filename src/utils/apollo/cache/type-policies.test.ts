import { describe, expect, it } from 'vitest';
import { gql } from '@apollo/client';
import { createCache } from './create-cache';

const MESSAGES = gql`
  query GetMessages($privat: ID, $project: ID, $first: Int) {
    getMessages(privat: $privat, project: $project, first: $first) {
      id
      body
    }
  }
`;
const NOTIFICATIONS = gql`
  query GetNotifications($project: ID, $first: Int, $after: Int) {
    getNotifications(project: $project, first: $first, after: $after) {
      id
    }
  }
`;
const TASKS = gql`
  query GetTasksNew($project: ID, $stateProject: ID, $first: Int, $skip: Int) {
    getTasksNew(project: $project, stateProject: $stateProject, first: $first, skip: $skip) {
      id
    }
  }
`;

const message = (id: string, body = `body ${id}`) => ({ __typename: 'Message', id, body });
const ids = (list: Array<{ id: string }> | undefined) => list?.map((item) => item.id);

describe('message pages', () => {
  it('append only messages not yet cached to a list', () => {
    const cache = createCache();
    const chat = { privat: 'p1' };
    cache.writeQuery({ query: MESSAGES, variables: chat, data: { getMessages: [message('m1'), message('m2')] } });
    // The newest page asked again, with one message new: nothing is listed twice.
    cache.writeQuery({ query: MESSAGES, variables: chat, data: { getMessages: [message('m2'), message('m3')] } });
    const read = cache.readQuery<{ getMessages: Array<{ id: string }> }>({ query: MESSAGES, variables: chat });
    expect(ids(read?.getMessages)).toEqual(['m1', 'm2', 'm3']);
  });

  it('keep each older page apart from the newest list, so filing one leaves the others unread', () => {
    const cache = createCache();
    const chat = { privat: 'p1' };
    cache.writeQuery({ query: MESSAGES, variables: chat, data: { getMessages: [message('m1'), message('m2')] } });
    const newest = cache.readQuery({ query: MESSAGES, variables: chat });
    cache.writeQuery({ query: MESSAGES, variables: { ...chat, first: 2 }, data: { getMessages: [message('m3')] } });
    expect(cache.readQuery({ query: MESSAGES, variables: chat })).toBe(newest);
    const page = cache.readQuery<{ getMessages: Array<{ id: string }> }>({ query: MESSAGES, variables: { ...chat, first: 2 } });
    expect(ids(page?.getMessages)).toEqual(['m3']);
  });

  it('keep each chat in its own list', () => {
    const cache = createCache();
    cache.writeQuery({ query: MESSAGES, variables: { privat: 'p1' }, data: { getMessages: [message('m1')] } });
    cache.writeQuery({ query: MESSAGES, variables: { project: 's1' }, data: { getMessages: [message('m2')] } });
    const privat = cache.readQuery<{ getMessages: Array<{ id: string }> }>({ query: MESSAGES, variables: { privat: 'p1' } });
    expect(ids(privat?.getMessages)).toEqual(['m1']);
  });

  it('give the same object for an unchanged result, even after unrelated writes', () => {
    const cache = createCache();
    const chat = { privat: 'p1' };
    cache.writeQuery({ query: MESSAGES, variables: chat, data: { getMessages: [message('m1')] } });
    const first = cache.readQuery({ query: MESSAGES, variables: chat });
    cache.writeQuery({ query: MESSAGES, variables: { privat: 'p2' }, data: { getMessages: [message('m7')] } });
    expect(cache.readQuery({ query: MESSAGES, variables: chat })).toBe(first);
    cache.writeQuery({ query: MESSAGES, variables: chat, data: { getMessages: [message('m1', 'edited')] } });
    expect(cache.readQuery({ query: MESSAGES, variables: chat })).not.toBe(first);
  });
});

describe('notification pages', () => {
  it('land in one list per space and never split by paging', () => {
    const cache = createCache();
    const note = (id: string) => ({ __typename: 'Notification', id });
    cache.writeQuery({ query: NOTIFICATIONS, variables: { first: 20 }, data: { getNotifications: [note('n1'), note('n2')] } });
    cache.writeQuery({ query: NOTIFICATIONS, variables: { first: 20, after: 20 }, data: { getNotifications: [note('n3')] } });
    cache.writeQuery({ query: NOTIFICATIONS, variables: { project: 's1' }, data: { getNotifications: [note('n9')] } });
    const all = cache.readQuery<{ getNotifications: Array<{ id: string }> }>({ query: NOTIFICATIONS, variables: {} });
    expect(ids(all?.getNotifications)).toEqual(['n1', 'n2', 'n3']);
  });
});

describe('task columns', () => {
  it('a later page replaces the column; other columns stay', () => {
    const cache = createCache();
    const task = (id: string) => ({ __typename: 'Task', id });
    const column = { project: 's1', stateProject: 'c1' };
    cache.writeQuery({
      query: TASKS,
      variables: { ...column, first: 10, skip: 0 },
      data: { getTasksNew: [task('t1'), task('t2')] },
    });
    cache.writeQuery({ query: TASKS, variables: { project: 's1', stateProject: 'c2' }, data: { getTasksNew: [task('t5')] } });
    cache.writeQuery({ query: TASKS, variables: { ...column, first: 10, skip: 10 }, data: { getTasksNew: [task('t3')] } });
    const read = (variables: object) =>
      ids(cache.readQuery<{ getTasksNew: Array<{ id: string }> }>({ query: TASKS, variables })?.getTasksNew);
    expect(read(column)).toEqual(['t3']);
    expect(read({ project: 's1', stateProject: 'c2' })).toEqual(['t5']);
  });
});
