import type { Team } from '@/js/types';

export interface PageAddress {
  origin: string;
  host: string;
  pathname: string;
  search: string;
}

export const PRODUCT_NAME = 'Brisklane';

/** The team's own host: its address label as a sub-domain of the platform's web host. */
export function teamHost(teamUrl: string, webHost: string): string {
  return `${teamUrl}.${webHost}`;
}

/** The screen segment of a dashboard path, if any ("tasks" of "/<space>/tasks/<list>"). */
export function routeCategory(pathname: string): string | undefined {
  const [first, second] = pathname.split('/').filter(Boolean);
  if (!first || first === 'chats') return undefined;
  return second || undefined;
}

/**
 * Where a team's overview lives: the same origin on a development origin (or for a team
 * without an address label, which has no host of its own), else the team's own host.
 */
export function teamOverviewAddress(options: {
  teamUrl: string | null | undefined;
  webHost: string;
  isLocal: boolean;
  page: Pick<PageAddress, 'origin'>;
  category?: string;
  search?: string;
}): string {
  const { teamUrl, webHost, isLocal, page, category, search = '' } = options;
  const base = isLocal || !teamUrl ? page.origin : `https://${teamHost(teamUrl, webHost)}`;
  return `${base}/overview${category ? `/${category}` : ''}${search}`;
}

/** Whether the page should leave for the current team's own host at start. */
export function shouldMoveToTeamHost(options: {
  team: Pick<Team, 'url'> | null | undefined;
  webHost: string;
  isLocal: boolean;
  page: Pick<PageAddress, 'host' | 'pathname'>;
}): boolean {
  const { team, webHost, isLocal, page } = options;
  if (isLocal || !team?.url) return false;
  if (page.pathname.startsWith('/meetingroom')) return false;
  return page.host !== teamHost(team.url, webHost);
}

/** The name shown for a team; the platform's default team name "app" reads as the product. */
export function teamDisplayName(name: string | null | undefined): string {
  return !name || name === 'app' ? PRODUCT_NAME : name;
}
