const SPACE_ID = /^[0-9a-fA-F]{24}$/;
const CATEGORY = /^\w+$/;

export interface RouteInfo {
  spaceId?: string;
  category?: string;
}

/** The space is the first path segment when it is a service identifier; the category follows it. */
export function analyzeRoute(pathname: string): RouteInfo {
  const segments = pathname.split('/').filter(Boolean);
  const first = segments[0];
  if (!first || !SPACE_ID.test(first)) return {};
  const next = segments[1];
  return { spaceId: first, category: next && CATEGORY.test(next) ? next : undefined };
}

export type TaskGrouping = 'duedate' | 'section' | (string & {});

export const taskFiltersKey = (spaceId: string): string => `filters_${spaceId}_tasks`;

/** The grouping the task screen will show, so its first queries can be sent early. */
export function effectiveGrouping(route: RouteInfo, storage: Pick<Storage, 'getItem'> = localStorage): TaskGrouping {
  if (!route.spaceId) return 'duedate';
  if (route.category !== 'tasks') return 'section';
  try {
    const saved = JSON.parse(storage.getItem(taskFiltersKey(route.spaceId)) ?? 'null') as { group?: unknown } | null;
    return typeof saved?.group === 'string' && saved.group !== '' ? saved.group : 'section';
  } catch {
    return 'section';
  }
}
