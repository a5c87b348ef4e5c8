import { useCallback, useMemo, useRef, useState } from 'react';
import { useApolloClient, useQuery } from '@apollo/client/react';
import { GET_PROJECTS, GET_TASKS } from '@/js/queries';
import type { FilterType, Project, Task } from '@/js/types';
import { useUsers } from '@/hooks/users';
import { processColumnTasks, resolveTaskRecords, TASKS_PAGE_SIZE, type ColumnVariable } from './column-tasks';
import { appendTasksPage } from './task-pages';

interface TasksData {
  getTasksNew: Task[] | null;
}
interface ProjectsData {
  getProjects: Project[] | null;
}

const NO_TASKS: Task[] = [];

interface Paging {
  key: string;
  pages: number;
  ended: boolean;
  loadingMore: boolean;
}

/** One column's tasks, loaded page by page under the column's own list in the cache. */
export function useColumnTasks(
  spaceId: string | null | undefined,
  column: ColumnVariable,
  listId: string | null | undefined,
  settings: FilterType,
  skip = false,
  /** Show what the cache holds without asking the service (a collapsed column). */
  cacheOnly = false,
) {
  // The column variable is compared by value: callers build it anew on each render.
  const columnKey = JSON.stringify(column);
  const variables = useMemo(
    () => ({
      ...(spaceId ? { project: spaceId } : {}),
      ...(JSON.parse(columnKey) as ColumnVariable),
      first: TASKS_PAGE_SIZE,
      skip: 0,
    }),
    [spaceId, columnKey],
  );
  const key = JSON.stringify(variables);
  const [paging, setPaging] = useState<Paging>({ key, pages: 1, ended: false, loadingMore: false });
  const current = paging.key === key ? paging : { key, pages: 1, ended: false, loadingMore: false };
  if (current !== paging) setPaging(current);
  const inFlight = useRef<string | null>(null);
  // Read at request time, so a stale callback never asks for a page twice or skips one.
  const pagesLoaded = useRef({ key: '', pages: 1 });

  const client = useApolloClient();
  const { data, loading, refetch } = useQuery<TasksData>(GET_TASKS, {
    variables,
    skip: skip && !cacheOnly,
    fetchPolicy: cacheOnly ? 'cache-only' : 'cache-first',
  });
  const { usersMap } = useUsers({ fetchPolicy: 'cache-first', skip });
  const { data: projectsData } = useQuery<ProjectsData>(GET_PROJECTS, { fetchPolicy: 'cache-only', skip });
  const spacesMap = useMemo(
    () => new Map((projectsData?.getProjects ?? []).filter(Boolean).map((space) => [space.id, space])),
    [projectsData],
  );

  const fetched = data?.getTasksNew ?? NO_TASKS;
  // Unchanged records keep their resolved copy, so their cards do not draw again.
  const resolved = useMemo(() => ({ usersMap, spacesMap, byTask: new WeakMap<Task, Task>() }), [usersMap, spacesMap]);
  const rawTasks = useMemo(
    () =>
      fetched.filter(Boolean).map((task) => {
        let copy = resolved.byTask.get(task);
        if (!copy) {
          copy = resolveTaskRecords([task], resolved.usersMap, resolved.spacesMap)[0];
          resolved.byTask.set(task, copy);
        }
        return copy;
      }),
    [fetched, resolved],
  );
  const duedate = 'duedate' in column ? column.duedate : undefined;
  const tasks = useMemo(() => processColumnTasks(rawTasks, { listId, duedate, settings }), [rawTasks, listId, duedate, settings]);

  const firstPageLoading = loading && !data;
  const hasMore = !current.ended && fetched.length >= TASKS_PAGE_SIZE;

  const loadMore = useCallback(async () => {
    if (skip || firstPageLoading || !hasMore || inFlight.current === key) return;
    inFlight.current = key;
    // Pages cached from an earlier visit count as loaded.
    if (pagesLoaded.current.key !== key) {
      pagesLoaded.current = { key, pages: Math.max(1, Math.floor(fetched.length / TASKS_PAGE_SIZE)) };
    }
    setPaging((previous) => (previous.key === key ? { ...previous, loadingMore: true } : previous));
    let pageLength = 0;
    try {
      // The page is fetched apart and only its records are filed, so a long column does
      // not rewrite all its earlier pages on every load.
      const result = await client.query<TasksData>({
        query: GET_TASKS,
        variables: { ...variables, skip: pagesLoaded.current.pages * TASKS_PAGE_SIZE },
        fetchPolicy: 'no-cache',
      });
      const page = (result.data?.getTasksNew ?? []).filter(Boolean);
      pageLength = page.length;
      if (page.length && pagesLoaded.current.key === key) pagesLoaded.current.pages += 1;
      if (page.length) appendTasksPage(client.cache, variables, page as never);
    } catch (error) {
      console.error('Loading more tasks failed:', error);
    } finally {
      inFlight.current = null;
      setPaging((previous) =>
        previous.key === key
          ? {
              ...previous,
              pages: pagesLoaded.current.key === key ? pagesLoaded.current.pages : previous.pages,
              ended: previous.ended || pageLength < TASKS_PAGE_SIZE,
              loadingMore: false,
            }
          : previous,
      );
    }
  }, [skip, firstPageLoading, hasMore, key, client, variables, fetched.length]);

  return {
    tasks,
    rawTasks,
    loading: firstPageLoading,
    loadingMore: current.loadingMore,
    hasMore,
    loadMore,
    refetch,
  };
}
