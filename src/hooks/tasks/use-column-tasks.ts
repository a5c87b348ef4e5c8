import { useCallback, useMemo, useRef, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_PROJECTS, GET_TASKS } from '@/js/queries';
import type { FilterType, Project, Task } from '@/js/types';
import { useUsers } from '@/hooks/users';
import {
  appendPage,
  processColumnTasks,
  resolveTaskRecords,
  TASKS_PAGE_SIZE,
  type ColumnVariable,
} from './column-tasks';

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

  const { data, loading, fetchMore, refetch } = useQuery<TasksData>(GET_TASKS, { variables, skip });
  const { usersMap } = useUsers({ fetchPolicy: 'cache-first', skip });
  const { data: projectsData } = useQuery<ProjectsData>(GET_PROJECTS, { fetchPolicy: 'cache-only', skip });
  const spacesMap = useMemo(
    () => new Map((projectsData?.getProjects ?? []).filter(Boolean).map((space) => [space.id, space])),
    [projectsData],
  );

  const fetched = data?.getTasksNew ?? NO_TASKS;
  const rawTasks = useMemo(() => resolveTaskRecords(fetched.filter(Boolean), usersMap, spacesMap), [fetched, usersMap, spacesMap]);
  const duedate = 'duedate' in column ? column.duedate : undefined;
  const tasks = useMemo(
    () => processColumnTasks(rawTasks, { listId, duedate, settings }),
    [rawTasks, listId, duedate, settings],
  );

  const firstPageLoading = loading && !data;
  const hasMore = !current.ended && fetched.length >= TASKS_PAGE_SIZE;

  const loadMore = useCallback(async () => {
    if (skip || firstPageLoading || !hasMore || inFlight.current === key) return;
    inFlight.current = key;
    setPaging((previous) => (previous.key === key ? { ...previous, loadingMore: true } : previous));
    let pageLength = 0;
    try {
      await fetchMore({
        variables: { ...variables, skip: current.pages * TASKS_PAGE_SIZE },
        updateQuery: (previous, { fetchMoreResult }) => {
          const page = (fetchMoreResult?.getTasksNew ?? []).filter(Boolean) as Task[];
          pageLength = page.length;
          if (!page.length) return previous as TasksData;
          return { getTasksNew: appendPage((previous?.getTasksNew ?? []).filter(Boolean) as Task[], page) };
        },
      });
    } catch (error) {
      console.error('Loading more tasks failed:', error);
    } finally {
      inFlight.current = null;
      setPaging((previous) =>
        previous.key === key
          ? {
              ...previous,
              pages: previous.pages + (pageLength > 0 ? 1 : 0),
              ended: previous.ended || pageLength < TASKS_PAGE_SIZE,
              loadingMore: false,
            }
          : previous,
      );
    }
  }, [skip, firstPageLoading, hasMore, key, fetchMore, variables, current.pages]);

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
