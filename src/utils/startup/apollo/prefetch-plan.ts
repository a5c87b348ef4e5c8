import type { DocumentNode } from 'graphql';
import {
  GET_AI_CONVERSATIONS,
  GET_AI_MESSAGES,
  GET_EVENTS,
  GET_FILES,
  GET_FOLDERS,
  GET_MESSAGES,
  GET_NOTIFICATIONS,
  GET_TAGS,
  GET_TASKS,
  GET_TEAMS,
  GET_USERS,
  GET_VIDEOCALLS,
  GET_WALLS,
} from '@/js/queries';
import type { RouteInfo, TaskGrouping } from './route-analysis';

export const PREFETCH_PAGE_SIZE = 10;
export const TOP_CHATS_TO_PREFETCH = 10;
export const NOTIFICATIONS_PAGE_SIZE = 20;
export const DUEDATE_KEYS = ['today', 'next7days', 'overdue', 'later', 'unassigned'] as const;

export interface PrefetchRequest {
  query: DocumentNode;
  variables?: Record<string, unknown>;
}

const inSpace = (spaceId: string | undefined): Record<string, unknown> | undefined =>
  spaceId ? { project: spaceId } : undefined;

const firstPage = { first: PREFETCH_PAGE_SIZE, skip: 0 };

function filesQueries(spaceId: string | undefined): PrefetchRequest[] {
  const requests: PrefetchRequest[] = [{ query: GET_FILES, variables: inSpace(spaceId) }];
  if (spaceId) {
    requests.push(
      { query: GET_FOLDERS, variables: { project: spaceId, type: 'files' } },
      { query: GET_FOLDERS, variables: { project: spaceId, type: 'docs' } },
    );
  }
  return requests;
}

/** What the screen of the current route asks for first. */
export function routeQueries(route: RouteInfo, grouping: TaskGrouping): PrefetchRequest[] {
  const { spaceId, category } = route;
  if (category === 'tasks' && spaceId) {
    if (grouping !== 'duedate') return [];
    return DUEDATE_KEYS.map((duedate) => ({
      query: GET_TASKS,
      variables: { project: spaceId, duedate, ...firstPage },
    }));
  }
  if (category === 'files') return filesQueries(spaceId);
  if (category === 'docs') return [{ query: GET_WALLS, variables: inSpace(spaceId) }];
  return [
    { query: GET_FILES, variables: inSpace(spaceId) },
    { query: GET_WALLS, variables: inSpace(spaceId) },
    { query: GET_TASKS, variables: { ...inSpace(spaceId), duedate: 'recently', ...firstPage } },
  ];
}

export function secondStageQueries(): PrefetchRequest[] {
  return [
    { query: GET_AI_CONVERSATIONS },
    { query: GET_NOTIFICATIONS, variables: { first: NOTIFICATIONS_PAGE_SIZE } },
    { query: GET_EVENTS },
    { query: GET_VIDEOCALLS },
    { query: GET_TEAMS },
  ];
}

export function thirdStageQueries(route: RouteInfo): PrefetchRequest[] {
  const { spaceId } = route;
  const requests: PrefetchRequest[] = [
    { query: GET_FILES, variables: inSpace(spaceId) },
    { query: GET_WALLS, variables: inSpace(spaceId) },
  ];
  if (spaceId) {
    requests.push(
      { query: GET_FILES },
      { query: GET_USERS, variables: { project: spaceId } },
      { query: GET_FOLDERS, variables: { project: spaceId, type: 'files' } },
      { query: GET_FOLDERS, variables: { project: spaceId, type: 'docs' } },
      { query: GET_TAGS, variables: { project: spaceId } },
    );
  }
  return requests;
}

export function columnQueries(spaceId: string, columns: ReadonlyArray<{ id: string }>): PrefetchRequest[] {
  return columns.map((column) => ({
    query: GET_TASKS,
    variables: { project: spaceId, stateProject: column.id, ...firstPage },
  }));
}

export type ChatArgument = 'privat' | 'project' | 'task' | 'meetingroom' | 'aiconversation';

export interface ChatCandidate {
  id: string;
  argument: ChatArgument;
  lastMessage: string;
}

interface ChatLike {
  id: string;
  lastMessage?: string | null;
  createdAt?: string | null;
  isPersonal?: boolean | null;
}

export interface ChatLists {
  privats: readonly ChatLike[];
  projects: readonly ChatLike[];
  tasks: readonly ChatLike[];
  aiConversations: readonly ChatLike[];
  meetingrooms: readonly ChatLike[];
}

/** The chats most recently written in, newest first; ISO times compare as text. */
export function recentChats(lists: ChatLists, limit = TOP_CHATS_TO_PREFETCH): ChatCandidate[] {
  const candidates: ChatCandidate[] = [];
  const add = (argument: ChatArgument, id: string, lastMessage: string | null | undefined) => {
    if (lastMessage) candidates.push({ id, argument, lastMessage });
  };
  for (const privat of lists.privats) add('privat', privat.id, privat.lastMessage);
  for (const project of lists.projects) if (!project.isPersonal) add('project', project.id, project.lastMessage);
  for (const task of lists.tasks) {
    if (task.lastMessage && task.lastMessage !== task.createdAt) add('task', task.id, task.lastMessage);
  }
  for (const conversation of lists.aiConversations) {
    add('aiconversation', conversation.id, conversation.lastMessage || conversation.createdAt);
  }
  for (const room of lists.meetingrooms) add('meetingroom', room.id, room.lastMessage);
  candidates.sort((a, b) => (a.lastMessage < b.lastMessage ? 1 : a.lastMessage > b.lastMessage ? -1 : 0));
  return candidates.slice(0, limit);
}

export function chatMessagesQuery(chat: ChatCandidate): PrefetchRequest {
  return chat.argument === 'aiconversation'
    ? { query: GET_AI_MESSAGES, variables: { aiconversation: chat.id } }
    : { query: GET_MESSAGES, variables: { [chat.argument]: chat.id } };
}
