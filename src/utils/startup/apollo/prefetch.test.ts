import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { InMemoryCache } from '@apollo/client';
import { getMainDefinition } from '@apollo/client/utilities';
import type { FieldNode, OperationDefinitionNode } from 'graphql';
import { scriptedClient } from '@/test-support/apollo';
import { prefetchInitialData, type PrefetchEnvironment } from './prefetch';
import { recentChats } from './prefetch-plan';

const SPACE = '65f0c0ffee00000000000001';

type Answers = Record<string, unknown | Error>;

/** A service that answers each operation's one root field with the named answer, null by default. */
function answering(answers: Answers = {}) {
  return scriptedClient(
    (_variables, operation) => {
      const definition = getMainDefinition(operation.query) as OperationDefinitionNode;
      const field = (definition.selectionSet.selections[0] as FieldNode).name.value;
      const answer = answers[operation.operationName ?? ''];
      if (answer instanceof Error) return { data: null, errors: [{ message: answer.message, path: [field] }] };
      return { data: { [field]: answer ?? null } };
    },
    { cache: new InMemoryCache() },
  );
}

function env(pathname: string, storage: Record<string, string> = {}, signedIn = true): PrefetchEnvironment {
  return { pathname: () => pathname, isSignedIn: () => signedIn, storage: () => ({ getItem: (key) => storage[key] ?? null }) };
}

const CRITICAL = ['GetUser', 'GetTeam', 'GetProjects', 'GetUsers', 'GetPrivats', 'GetTasksChat'];

beforeEach(() => {
  vi.useFakeTimers();
  // Answers here carry only the fields a case needs; the cache's missing-field notes are noise.
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => vi.useRealTimers());

describe('prefetch gate', () => {
  it.each([
    ['signed out', env('/overview', {}, false)],
    ['in a meeting room', env('/meetingroom/65f0c0ffee00000000000009')],
    ['in the document editor', env('/doceditor/65f0c0ffee00000000000009')],
  ])('sends nothing %s', async (_label, environment) => {
    const { client, sent } = answering();
    await expect(prefetchInitialData(client, environment)).resolves.toBe(false);
    await vi.advanceTimersByTimeAsync(5000);
    expect(sent).toHaveLength(0);
  });

  it('stops after the first stage when the team cannot be read', async () => {
    const { client, names } = answering({ GetTeam: new Error('Team not found') });
    await expect(prefetchInitialData(client, env('/overview'))).resolves.toBe(false);
    const firstStage = names().length;
    await vi.advanceTimersByTimeAsync(5000);
    expect(names()).toHaveLength(firstStage);
  });

  it('still succeeds when other critical queries fail', async () => {
    const { client } = answering({ GetUsers: new Error('boom'), GetProjects: new Error('boom') });
    await expect(prefetchInitialData(client, env('/overview'))).resolves.toBe(true);
  });
});

describe('route queries of the first stage', () => {
  it('asks for one task list per due-date group when the board is grouped by due date', async () => {
    const { client, sent, names } = answering();
    const saved = { [`filters_${SPACE}_tasks`]: JSON.stringify({ group: 'duedate' }) };
    await expect(prefetchInitialData(client, env(`/${SPACE}/tasks`, saved))).resolves.toBe(true);
    expect(names()).toEqual(expect.arrayContaining(CRITICAL));
    const taskLists = sent.filter((request) => request.name === 'GetTasksNew');
    expect(taskLists.map((request) => request.variables)).toEqual(
      ['today', 'next7days', 'overdue', 'later', 'unassigned'].map((duedate) => ({
        project: SPACE,
        duedate,
        first: 10,
        skip: 0,
      })),
    );
  });

  it('asks for the home screen recent work outside a space', async () => {
    const { client, sent } = answering();
    await prefetchInitialData(client, env('/overview'));
    expect(sent.filter((request) => !CRITICAL.includes(request.name))).toEqual([
      { name: 'GetFiles', variables: {} },
      { name: 'GetWalls', variables: {} },
      { name: 'GetTasksNew', variables: { duedate: 'recently', first: 10, skip: 0 } },
    ]);
  });

  it('asks for the files and both folder trees on a space files screen', async () => {
    const { client, sent } = answering();
    await prefetchInitialData(client, env(`/${SPACE}/files`));
    expect(sent.filter((request) => !CRITICAL.includes(request.name))).toEqual([
      { name: 'GetFiles', variables: { project: SPACE } },
      { name: 'GetFolders', variables: { project: SPACE, type: 'files' } },
      { name: 'GetFolders', variables: { project: SPACE, type: 'docs' } },
    ]);
  });
});

describe('later stages', () => {
  it('runs at 0 ms, 100 ms and 3000 ms, with the board columns of a section-grouped space', async () => {
    const columns = [
      { __typename: 'StateProject', id: 'c1', position: 0, icon: 'todo', value: 'To do' },
      { __typename: 'StateProject', id: 'c2', position: 1, icon: 'done', value: 'Done' },
    ];
    const privat = {
      __typename: 'Privat',
      id: 'p1',
      logo: null,
      name: 'Ada',
      lastMessage: '2026-01-02T00:00:00.000Z',
      updated: null,
      unread: 0,
      users: [],
    };
    const { client, sent, names } = answering({
      GetProjects: [{ __typename: 'Project', id: SPACE }],
      GetStatesProject: columns,
      GetPrivats: [privat],
    });
    await prefetchInitialData(client, env(`/${SPACE}/tasks`));
    expect(names()).not.toContain('GetTasksNew');
    expect(sent).toContainEqual({ name: 'GetStatesProject', variables: { project: SPACE } });

    await vi.advanceTimersByTimeAsync(0);
    expect(names()).toEqual(
      expect.arrayContaining(['GetAiConversations', 'GetNotifications', 'GetEvents', 'GetVideocalls', 'GetTeams']),
    );
    expect(sent).toContainEqual({ name: 'GetNotifications', variables: { first: 20 } });
    expect(names()).not.toContain('GetTags');

    await vi.advanceTimersByTimeAsync(100);
    expect(sent).toEqual(
      expect.arrayContaining([
        { name: 'GetTags', variables: { project: SPACE } },
        { name: 'GetTasksNew', variables: { project: SPACE, stateProject: 'c1', first: 10, skip: 0 } },
        { name: 'GetTasksNew', variables: { project: SPACE, stateProject: 'c2', first: 10, skip: 0 } },
      ]),
    );
    expect(names()).not.toContain('GetMessages');

    await vi.advanceTimersByTimeAsync(2900);
    expect(sent).toContainEqual({ name: 'GetMessages', variables: { privat: 'p1' } });
  });
});

describe('recent chats', () => {
  const at = (day: number) => `2026-01-${String(day).padStart(2, '0')}T00:00:00.000Z`;

  it('picks the chats written in most recently and leaves out the personal space', () => {
    const chosen = recentChats({
      privats: [
        { id: 'p-old', lastMessage: at(1) },
        { id: 'p-none', lastMessage: null },
      ],
      projects: [
        { id: 's-personal', isPersonal: true, lastMessage: at(9) },
        { id: 's-team', isPersonal: false, lastMessage: at(5) },
      ],
      tasks: [
        { id: 't-quiet', lastMessage: at(8), createdAt: at(8) },
        { id: 't-talked', lastMessage: at(7), createdAt: at(2) },
      ],
      aiConversations: [{ id: 'ai-new', lastMessage: null, createdAt: at(6) }],
      meetingrooms: [{ id: 'room', lastMessage: at(3) }],
    });
    expect(chosen.map((chat) => `${chat.argument}:${chat.id}`)).toEqual([
      'task:t-talked',
      'aiconversation:ai-new',
      'project:s-team',
      'meetingroom:room',
      'privat:p-old',
    ]);
  });

  it('keeps at most ten', () => {
    const privats = Array.from({ length: 15 }, (_, i) => ({ id: `p${i}`, lastMessage: at(i + 1) }));
    const chosen = recentChats({ privats, projects: [], tasks: [], aiConversations: [], meetingrooms: [] });
    expect(chosen).toHaveLength(10);
    expect(chosen[0].id).toBe('p14');
  });
});
