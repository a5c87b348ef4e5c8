import type { ApolloClient } from '@apollo/client';
import {
  GET_AI_CONVERSATIONS,
  GET_MEETINGROOMS,
  GET_PRIVATS,
  GET_PROJECTS,
  GET_STATES_PROJECT,
  GET_TASKS_CHAT,
  GET_TEAM,
  GET_USER,
  GET_USERS,
} from '@/js/queries';
import { hasUserCookie } from '@/utils/apollo/session-cookies';
import {
  chatMessagesQuery,
  columnQueries,
  recentChats,
  routeQueries,
  secondStageQueries,
  thirdStageQueries,
  type PrefetchRequest,
} from './prefetch-plan';
import { analyzeRoute, effectiveGrouping, type RouteInfo } from './route-analysis';

export const SECOND_STAGE_DELAY_MS = 0;
export const THIRD_STAGE_DELAY_MS = 100;
export const FOURTH_STAGE_DELAY_MS = 3000;

export interface PrefetchEnvironment {
  pathname: () => string;
  isSignedIn: () => boolean;
  storage: () => Pick<Storage, 'getItem'>;
}

const defaultEnvironment: PrefetchEnvironment = {
  pathname: () => window.location.pathname,
  isSignedIn: hasUserCookie,
  storage: () => window.localStorage,
};

type Row = { id: string } & Record<string, unknown>;

function send(client: ApolloClient, request: PrefetchRequest) {
  return client.query({ query: request.query, variables: request.variables, fetchPolicy: 'cache-first' });
}

/** Sends without waiting; a failed prefetch only leaves its own data to be fetched later. */
function sendAll(client: ApolloClient, requests: readonly PrefetchRequest[]): void {
  for (const request of requests) send(client, request).catch(() => {});
}

async function readList(client: ApolloClient, request: PrefetchRequest, field: string): Promise<Row[]> {
  try {
    const { data } = await send(client, request);
    const list = (data as Record<string, unknown> | undefined)?.[field];
    return Array.isArray(list) ? (list as Row[]) : [];
  } catch {
    return [];
  }
}

async function prefetchColumns(client: ApolloClient, route: RouteInfo, storage: Pick<Storage, 'getItem'>) {
  if (!route.spaceId || route.category !== 'tasks' || effectiveGrouping(route, storage) !== 'section') return;
  const columns = await readList(
    client,
    { query: GET_STATES_PROJECT, variables: { project: route.spaceId } },
    'getStatesProject',
  );
  sendAll(client, columnQueries(route.spaceId, columns));
}

async function prefetchRecentChats(client: ApolloClient): Promise<void> {
  const [privats, projects, tasks, aiConversations, meetingrooms] = await Promise.all([
    readList(client, { query: GET_PRIVATS }, 'getPrivats'),
    readList(client, { query: GET_PROJECTS }, 'getProjects'),
    readList(client, { query: GET_TASKS_CHAT }, 'getTasksNew'),
    readList(client, { query: GET_AI_CONVERSATIONS }, 'getAiConversations'),
    readList(client, { query: GET_MEETINGROOMS }, 'getMeetingrooms'),
  ]);
  // One chat at a time: this runs behind the dashboard and must not crowd out the screens.
  for (const chat of recentChats({ privats, projects, tasks, aiConversations, meetingrooms })) {
    await send(client, chatMessagesQuery(chat)).catch(() => {});
  }
}

/**
 * Fills the cache before the dashboard's first paint: stage 1 (the user, the team and
 * the current route's screen) is awaited; the rest follows at 0, 100 and 3000 ms.
 * Resolves true when the critical data was requested successfully; never throws.
 */
export async function prefetchInitialData(
  client: ApolloClient,
  environment: PrefetchEnvironment = defaultEnvironment,
): Promise<boolean> {
  try {
    const pathname = environment.pathname();
    if (!environment.isSignedIn() || pathname.includes('meetingroom') || pathname.includes('doceditor')) return false;
    const storage = environment.storage();
    const route = analyzeRoute(pathname);

    const critical: PrefetchRequest[] = [
      { query: GET_USER },
      { query: GET_TEAM },
      { query: GET_PROJECTS },
      { query: GET_USERS },
      { query: GET_PRIVATS },
      { query: GET_TASKS_CHAT },
    ];
    const settled = await Promise.allSettled(
      [...critical, ...routeQueries(route, effectiveGrouping(route, storage))].map((request) => send(client, request)),
    );
    const [, team, projects] = settled;
    if (team.status === 'rejected') return false;

    if (projects.status === 'fulfilled') {
      const spaces = ((projects.value.data as { getProjects?: Row[] } | undefined)?.getProjects ?? []).filter(Boolean);
      sendAll(
        client,
        spaces.map((space) => ({ query: GET_STATES_PROJECT, variables: { project: space.id } })),
      );
    }

    setTimeout(() => sendAll(client, secondStageQueries()), SECOND_STAGE_DELAY_MS);
    setTimeout(() => {
      sendAll(client, thirdStageQueries(route));
      prefetchColumns(client, route, storage).catch(() => {});
    }, THIRD_STAGE_DELAY_MS);
    setTimeout(() => {
      prefetchRecentChats(client).catch(() => {});
    }, FOURTH_STAGE_DELAY_MS);
    return true;
  } catch (error) {
    console.error('Failed to prefetch critical data:', error);
    return false;
  }
}
