import { describe, expect, it, vi } from 'vitest';
import { gql, type ApolloCache } from '@apollo/client';
import { findItemInCache, findSubtasksInCache, buildSubtaskCountMap, findSprintInCache } from './find';
import { updateMessageCache, updateReactionCache } from './messages';
import { removeMultipleItemsFromCache, removeReactionCache, removeItemFromCache } from './remove';
import {
  updateDocCache,
  updateFileCache,
  updateFolderCache,
  updatePrivatCache,
  updateSpaceCache,
  updateTagCache,
  updateUserCache,
  updateVideocallCache,
} from './records';
import { removeTaskWithSubtasksFromCache, removeTaskEventFromCache, updateTaskCache } from './tasks';
import { updateEventCache } from './events';
import { updateTeamCache } from './teams';
import { updateMessageAICache, updateLastViewedCache } from './messages';
import { idsIn, newCache, record, taskRecord, writeList, writeTasks } from './test-fixtures';

describe('file, document and folder lists', () => {
  it('files a task file into the task list and the folder list stored under the task id, not the space list', () => {
    const cache = newCache();
    writeList(cache, 'getFiles', 'File', { project: 'p1' }, [{ id: 'f0' }]);
    writeList(cache, 'getFiles', 'File', { task: 't1' }, []);
    writeList(cache, 'getFiles', 'File', { folder: 't1' }, []);
    updateFileCache(cache, {
      __typename: 'File',
      id: 'f1',
      project: { id: 'p1' },
      task: { id: 't1' },
      folder: null,
      privat: null,
    });
    expect(idsIn(cache, 'getFiles:{"project":"p1"}')).toEqual(['f0']);
    expect(idsIn(cache, 'getFiles:{"task":"t1"}')).toEqual(['f1']);
    expect(idsIn(cache, 'getFiles:{"folder":"t1"}')).toEqual(['f1']);
  });

  it('moves a file into a folder out of the space top level', () => {
    const cache = newCache();
    writeList(cache, 'getFiles', 'File', { project: 'p1' }, [{ id: 'f1', folder: null }]);
    writeList(cache, 'getFiles', 'File', { folder: 'd1' }, []);
    updateFileCache(cache, { __typename: 'File', id: 'f1', project: { id: 'p1' }, folder: { __typename: 'Folder', id: 'd1' } });
    expect(idsIn(cache, 'getFiles:{"project":"p1"}')).toEqual([]);
    expect(idsIn(cache, 'getFiles:{"folder":"d1"}')).toEqual(['f1']);
  });

  it('appends root folders to the root list and the space list, not to a subfolder list', () => {
    const cache = newCache();
    writeList(cache, 'getFolders', 'Folder', { folder: null }, [{ id: 'a' }]);
    writeList(cache, 'getFolders', 'Folder', { project: 'p1' }, [{ id: 'a' }]);
    writeList(cache, 'getFolders', 'Folder', { folder: 'a' }, []);
    updateFolderCache(cache, { __typename: 'Folder', id: 'b', project: { id: 'p1' }, upfolder: null });
    expect(idsIn(cache, 'getFolders({"folder":null})')).toEqual(['a', 'b']);
    expect(idsIn(cache, 'getFolders({"project":"p1"})')).toEqual(['a', 'b']);
    expect(idsIn(cache, 'getFolders({"folder":"a"})')).toEqual([]);
  });

  it('files a document by folder and removes it on the deletion marker', () => {
    const cache = newCache();
    writeList(cache, 'getWalls', 'Wall', { project: 'p1' }, [{ id: 'w0' }]);
    writeList(cache, 'getWalls', 'Wall', { folder: 'd1' }, []);
    updateDocCache(cache, { __typename: 'Wall', id: 'w1', project: { id: 'p1' }, folder: null });
    expect(idsIn(cache, 'getWalls({"project":"p1"})')).toEqual(['w1', 'w0']);
    updateDocCache(cache, { id: 'w1', delete: true });
    expect(idsIn(cache, 'getWalls({"project":"p1"})')).toEqual(['w0']);
    expect(record(cache, 'Wall:w1')).toBeUndefined();
  });
});

describe('messages', () => {
  const chat = () => {
    const cache = newCache();
    writeList(cache, 'getPrivats', 'Privat', null, [{ id: 'c1', unread: 0, lastMessage: null }]);
    writeList(cache, 'getMessages', 'Message', { privat: 'c1' }, [{ id: 'm0' }]);
    writeList(cache, 'getMessages', 'Message', { privat: 'c2' }, []);
    return cache;
  };
  const message = (fields: Record<string, unknown> = {}) => ({
    __typename: 'Message',
    id: 'm1',
    type: 'text',
    createdAt: '2026-06-10T10:00:00.000Z',
    author: { __typename: 'User', id: 'other' },
    privat: { __typename: 'Privat', id: 'c1' },
    ...fields,
  });

  it('guards the list by id but counts a second delivery as unread again', () => {
    const cache = chat();
    updateMessageCache(cache, message(), null, 'me');
    updateMessageCache(cache, message(), null, 'me');
    expect(idsIn(cache, 'getMessages:{"privat":"c1"}')).toEqual(['m1', 'm0']);
    expect(idsIn(cache, 'getMessages:{"privat":"c2"}')).toEqual([]);
    expect(record(cache, 'Privat:c1')).toMatchObject({ unread: 2, lastMessage: '2026-06-10T10:00:00.000Z' });
  });

  it('lists an activity message without touching the chat', () => {
    const cache = chat();
    updateMessageCache(cache, message({ type: 'Activity' }), null, 'me');
    expect(idsIn(cache, 'getMessages:{"privat":"c1"}')).toEqual(['m1', 'm0']);
    expect(record(cache, 'Privat:c1')).toMatchObject({ unread: 0, lastMessage: null });
  });

  it('does not count the user own message as unread', () => {
    const cache = chat();
    updateMessageCache(cache, message({ author: { __typename: 'User', id: 'me' } }), null, 'me');
    expect(record(cache, 'Privat:c1')?.unread).toBe(0);
  });

  it('adds a reaction once and removes it from every message', () => {
    const cache = chat();
    writeList(cache, 'getMessages', 'Message', { privat: 'c1' }, [{ id: 'm0', reactions: [] }]);
    const reaction = { __typename: 'Reaction', id: 'r1', message: 'm0', emoji: ':)' };
    updateReactionCache(cache, reaction);
    updateReactionCache(cache, reaction);
    expect(record(cache, 'Message:m0')?.reactions).toEqual([{ __ref: 'Reaction:r1' }]);
    removeReactionCache(cache, 'r1');
    expect(record(cache, 'Message:m0')?.reactions).toEqual([]);
  });

  it('marks a chat as viewed', () => {
    const cache = chat();
    updateMessageCache(cache, message(), null, 'me');
    updateLastViewedCache(cache, { privat: 'c1' });
    expect(record(cache, 'Privat:c1')?.unread).toBe(0);
    expect(typeof record(cache, 'Privat:c1')?.updated).toBe('string');
  });

  it('puts an assistant message at the head of its conversation only', () => {
    const cache = newCache();
    writeList(cache, 'getAiMessages', 'MessageAi', { aiconversation: 'a1' }, [{ id: 'x0' }]);
    writeList(cache, 'getAiMessages', 'MessageAi', { aiconversation: 'a2' }, []);
    writeList(cache, 'getAiConversations', 'ConversationAi', null, [{ id: 'a1', lastMessage: null }]);
    updateMessageAICache(cache, { id: 'x1', createdAt: 'T1' }, 'a1');
    updateMessageAICache(cache, { id: 'x1', createdAt: 'T1' }, 'a1');
    expect(idsIn(cache, 'getAiMessages:{"aiconversation":"a1"}')).toEqual(['x1', 'x0']);
    expect(idsIn(cache, 'getAiMessages:{"aiconversation":"a2"}')).toEqual([]);
    expect(record(cache, 'ConversationAi:a1')?.lastMessage).toBe('T1');
  });
});

describe('lists that point at or add the record', () => {
  it.each([
    ['space', updateSpaceCache, 'getProjects', 'Project'],
    ['user', updateUserCache, 'getUsers', 'User'],
    ['private chat', updatePrivatCache, 'getPrivats', 'Privat'],
  ] as const)('a new %s is prepended once and a known one stays in place', (_name, update, field, typename) => {
    const cache = newCache();
    writeList(cache, field, typename, null, [
      { id: 'a', name: 'A' },
      { id: 'b', name: 'B' },
    ]);
    update(cache, { __typename: typename, id: 'b', name: 'B2' });
    update(cache, { __typename: typename, id: 'c', name: 'C' });
    update(cache, { __typename: typename, id: 'c', name: 'C' });
    expect(idsIn(cache, field)).toEqual(['c', 'a', 'b']);
    expect(record(cache, `${typename}:b`)?.name).toBe('B2');
  });

  it('never adds a tag to a list', () => {
    const cache = newCache();
    writeList(cache, 'getTags', 'Tag', { project: 'p1' }, [{ id: 'g1', name: 'old' }]);
    updateTagCache(cache, { __typename: 'Tag', id: 'g2', name: 'new' });
    updateTagCache(cache, { __typename: 'Tag', id: 'g1', name: 'renamed' });
    expect(idsIn(cache, 'getTags({"project":"p1"})')).toEqual(['g1']);
    expect(record(cache, 'Tag:g1')?.name).toBe('renamed');
  });

  it('removes a videocall whose users list is empty', () => {
    const cache = newCache();
    writeList(cache, 'getVideocalls', 'Videocall', null, [{ id: 'v1' }, { id: 'v2' }]);
    writeList(cache, 'getVideocalls', 'Videocall', { project: 'p1' }, [{ id: 'v1' }]);
    updateVideocallCache(cache, { __typename: 'Videocall', id: 'v1', users: [] });
    expect(idsIn(cache, 'getVideocalls')).toEqual(['v2']);
    expect(idsIn(cache, 'getVideocalls({"project":"p1"})')).toEqual([]);
  });

  it('keeps a team where the user is only invited, without making it current', () => {
    const cache = newCache();
    writeList(cache, 'getTeams', 'Team', null, [{ id: 'T1' }, { id: 'T2' }]);
    cache.writeQuery({
      query: gql`
        query {
          getTeam {
            id
          }
        }
      `,
      data: { getTeam: { __typename: 'Team', id: 'T1' } },
    });
    updateTeamCache(cache, { __typename: 'Team', id: 'T2', users: ['x'], invited: ['me'] }, 'me');
    expect(idsIn(cache, 'getTeams')).toEqual(['T1', 'T2']);
    expect((record(cache, 'ROOT_QUERY')?.getTeam as { __ref: string }).__ref).toBe('Team:T1');
    updateTeamCache(cache, { __typename: 'Team', id: 'T3', users: [{ id: 'me' }] }, 'me');
    expect(idsIn(cache, 'getTeams')).toEqual(['T1', 'T2', 'T3']);
    expect((record(cache, 'ROOT_QUERY')?.getTeam as { __ref: string }).__ref).toBe('Team:T3');
    updateTeamCache(cache, { __typename: 'Team', id: 'T1', users: ['x'], invited: [] }, 'me');
    expect(idsIn(cache, 'getTeams')).toEqual(['T2', 'T3']);
  });
});

const eventsTasksQuery = gql`
  query {
    getEventsTasks {
      location
      title
    }
  }
`;

describe('events', () => {
  it('keeps one calendar entry per task, replaced in place', () => {
    const cache = newCache();
    cache.writeQuery({
      query: eventsTasksQuery,
      data: { getEventsTasks: [{ __typename: 'EventTask', location: 't0', title: 'other' }] },
    });
    updateEventCache(cache, { id: 't1', name: 'Write', deadline: '2026-06-10T10:00:00Z', project: null });
    updateEventCache(cache, { id: 't1', name: 'Write more', deadline: null, project: null });
    const entries = (record(cache, 'ROOT_QUERY')?.getEventsTasks ?? []) as Record<string, unknown>[];
    expect(entries.map((entry) => [entry.location, entry.title, entry.start])).toEqual([
      ['t0', 'other', undefined],
      ['t1', 'Write more', null],
    ]);
    removeTaskEventFromCache(cache, 't1');
    expect((record(cache, 'ROOT_QUERY')?.getEventsTasks as unknown[]).length).toBe(1);
  });
});

describe('removal', () => {
  it('removes many ids in one pass and evicts them; an empty id list does nothing', () => {
    const cache = newCache();
    writeList(cache, 'getFiles', 'File', null, [{ id: 'a' }, { id: 'b' }, { id: 'c' }]);
    removeMultipleItemsFromCache(cache, [], 'getFiles', 'File');
    expect(idsIn(cache, 'getFiles')).toEqual(['a', 'b', 'c']);
    removeMultipleItemsFromCache(cache, ['a', 'c'], 'getFiles', 'File');
    expect(idsIn(cache, 'getFiles')).toEqual(['b']);
    expect(record(cache, 'File:a')).toBeUndefined();
  });
});

describe('lookups', () => {
  it('resolves nested references and stops at cycles', () => {
    const cache = newCache();
    writeTasks(cache, {}, [
      taskRecord('parent', { users: [{ __typename: 'User', id: 'u1' }] }),
      taskRecord('child', { parentTask: { __typename: 'Task', id: 'parent', name: 'P' } }),
    ]);
    const child = findItemInCache(cache, 'child', 'Task');
    expect((child?.parentTask as Record<string, unknown>).name).toBe('P');
    expect((child?.project as Record<string, unknown>).__typename).toBe('Project');
    expect(findItemInCache(cache, 'parent')?.users).toEqual([{ __typename: 'User', id: 'u1' }]);
    expect(findItemInCache(cache, 'missing', 'Task')).toBeUndefined();
    expect(findSubtasksInCache(cache, 'parent').map((task) => task.id)).toEqual(['child']);
    expect(buildSubtaskCountMap(cache).get('parent')).toBe(1);
    expect(findSprintInCache(cache, 'child')).toBeUndefined();
  });
});

describe('a broken cache', () => {
  const broken = {
    modify: () => {
      throw new Error('broken');
    },
    identify: () => 'X:1',
    evict: () => true,
    gc: () => [],
    extract: () => {
      throw new Error('broken');
    },
    writeFragment: () => undefined,
  } as unknown as ApolloCache;

  it.each([
    ['Error updating task cache:', () => updateTaskCache(broken, { id: 't' })],
    ['Error updating file cache:', () => updateFileCache(broken, { id: 'f' })],
    ['Error updating doc cache:', () => updateDocCache(broken, { id: 'w' })],
    ['Error updating folder cache:', () => updateFolderCache(broken, { id: 'd' })],
    ['Error updating project cache:', () => updateSpaceCache(broken, { id: 'p' })],
    ['Error updating user cache:', () => updateUserCache(broken, { id: 'u' })],
    ['Error updating tag cache:', () => updateTagCache(broken, { id: 'g' })],
    ['Error updating privat cache:', () => updatePrivatCache(broken, { id: 'c' })],
    ['Error updating videocall cache:', () => updateVideocallCache(broken, { id: 'v' })],
    ['Error updating team cache:', () => updateTeamCache(broken, { id: 'T' })],
    ['Error updating event cache:', () => updateEventCache(broken, { id: 'e' })],
    ['Error updating message cache:', () => updateMessageCache(broken, { id: 'm', privat: 'c' })],
    ['Error updating reaction cache:', () => updateReactionCache(broken, { id: 'r', message: 'm' })],
    ['Error updating last viewed cache:', () => updateLastViewedCache(broken, { privat: 'c' })],
    ['[SET_AI_MESSAGE] Error updating cache:', () => updateMessageAICache(broken, { id: 'x' }, 'a')],
    ['Error removing reaction from cache:', () => removeReactionCache(broken, 'r')],
    ['Error removing t from getTasksNew:', () => removeItemFromCache(broken, 't', 'getTasksNew', 'Task')],
    ['Error removing multiple items from getFiles:', () => removeMultipleItemsFromCache(broken, ['a'], 'getFiles')],
    ['Error removing task t with its subtasks from cache:', () => removeTaskWithSubtasksFromCache(broken, 't')],
  ])('logs "%s" and does not throw', (prefix, run) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(run).not.toThrow();
    expect(error).toHaveBeenCalledWith(prefix, expect.any(Error));
  });

  it('lookups answer nothing', () => {
    expect(findItemInCache(broken, 'x', 'Task')).toBeUndefined();
    expect(findSubtasksInCache(broken, 'x')).toEqual([]);
    expect(buildSubtaskCountMap(broken).size).toBe(0);
  });

  it('a malformed stored list is left alone', () => {
    const cache = newCache();
    writeList(cache, 'getFiles', 'File', null, [{ id: 'a' }]);
    cache.modify({ id: 'ROOT_QUERY', fields: { getFiles: () => 'not a list' } as never });
    expect(() => updateFileCache(cache, { __typename: 'File', id: 'b' })).not.toThrow();
    expect(record(cache, 'ROOT_QUERY')?.getFiles).toBe('not a list');
  });
});
