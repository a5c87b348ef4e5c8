import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_TASKS } from '@/js/queries';
import type { FilterType, Task } from '@/js/types';
import { useSpaceStates } from '@/hooks/states/use-task-columns';
import { groupTasks } from './group-tasks';
import { TASKS_PAGE_SIZE } from './column-tasks';

interface TasksData {
  getTasksNew: Task[] | null;
}

/** A space's states, and one list of its tasks split into columns at once. */
export function useTaskStatesData(
  settings: FilterType,
  spaceId: string | null | undefined,
  { skipTasks = false, includeUnassigned = true }: { skipTasks?: boolean; includeUnassigned?: boolean } = {},
) {
  const { states: projectStates, refetch: refetchStates } = useSpaceStates(spaceId);
  const { data, refetch: refetchTasks } = useQuery<TasksData>(GET_TASKS, {
    variables: { ...(spaceId ? { project: spaceId } : {}), first: TASKS_PAGE_SIZE },
    skip: skipTasks,
  });
  const states = useMemo(
    () => (skipTasks ? [] : groupTasks(data?.getTasksNew ?? [], projectStates, settings, { includeUnassigned })),
    [skipTasks, data, projectStates, settings, includeUnassigned],
  );
  const refetch = () => Promise.all([refetchStates(), skipTasks ? undefined : refetchTasks()]);
  return { projectStates, states, refetch };
}
