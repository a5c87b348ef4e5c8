import type { ApolloClient } from '@apollo/client';
import { loadDashboardScreen } from '@/components/AppScreens/loaders';
import {
  loadChatScreen,
  loadDocsScreen,
  loadFilesScreen,
  loadHomeScreen,
  loadMeetsScreen,
  loadProfileScreen,
  loadTasksScreen,
} from '@/components/Dashboard/Mainscreen/loaders';
import { initializeData, type RouteChunkLoaders } from '@/utils/startup/apollo';
import { isLightweightRoute } from './routes';

export interface StartResult {
  client: ApolloClient | null;
  /** The loading screen may fade at once: nothing was prefetched for this route. */
  lightweight: boolean;
}

export interface StartSteps {
  initializeData(pathname: string): Promise<ApolloClient | null>;
  loadDashboard(): Promise<unknown>;
}

// The screen the address names loads alongside the prefetch, so the dashboard paints whole.
const routeChunks: RouteChunkLoaders = {
  chats: loadChatScreen,
  tasks: loadTasksScreen,
  docs: loadDocsScreen,
  files: loadFilesScreen,
  meets: loadMeetsScreen,
  profile: loadProfileScreen,
  home: loadHomeScreen,
};

const defaultSteps: StartSteps = {
  initializeData: (pathname) => initializeData(pathname, { routeChunks }),
  loadDashboard: loadDashboardScreen,
};

/**
 * Everything that must be ready before the first screen renders. Dashboard routes also
 * fetch the dashboard's chunk in parallel with the data so that both arrive together; a
 * failure there is left to the screen's own loader, which retries.
 */
export async function initializeApp(pathname: string, steps: StartSteps = defaultSteps): Promise<StartResult> {
  if (isLightweightRoute(pathname)) {
    return { client: await steps.initializeData(pathname), lightweight: true };
  }
  const [client] = await Promise.all([steps.initializeData(pathname), steps.loadDashboard().catch(() => undefined)]);
  return { client, lightweight: false };
}
