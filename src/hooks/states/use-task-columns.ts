import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_STATES_PROJECT, GET_TASKS } from '@/js/queries';
import type { StateType, Task } from '@/js/types';
import { useUsers } from '@/hooks/users';
import { buildAssigneeColumns, buildDueDateColumns, type TaskColumn, type TaskGroup } from './columns';

interface StatesData {
  getStatesProject: StateType[] | null;
}
interface TasksData {
  getTasksNew: Task[] | null;
}

export interface UseTaskColumnsOptions {
  /** The due-date column of tasks without deadline; only where a screen category is open. */
  includeUnassigned?: boolean;
}

const NO_STATES: StateType[] = [];

/** The states of a space, fetched once and then kept current by the cache. */
export function useSpaceStates(statesSpaceId: string | null | undefined, skip = false) {
  const { data, loading, refetch } = useQuery<StatesData>(GET_STATES_PROJECT, {
    variables: { project: statesSpaceId },
    skip: skip || !statesSpaceId,
  });
  return { states: data?.getStatesProject ?? NO_STATES, loading: loading && !data, refetch };
}

/** The columns of a grouping: the space's states, the due-date columns or one per assignee set. */
export function useTaskColumns(
  grouping: TaskGroup,
  spaceId: string | null | undefined,
  statesSpaceId: string | null | undefined,
  { includeUnassigned = true }: UseTaskColumnsOptions = {},
) {
  const { states, loading: statesLoading, refetch } = useSpaceStates(statesSpaceId);
  const { resolveUsers } = useUsers();
  const byAssignee = grouping === 'assignee' && !!spaceId;
  const { data: tasksData, loading: tasksLoading } = useQuery<TasksData>(GET_TASKS, {
    variables: { project: spaceId, duedate: 'recently' },
    skip: !byAssignee,
  });

  const columns = useMemo<TaskColumn[]>(() => {
    if (grouping === 'duedate') return buildDueDateColumns(includeUnassigned);
    if (grouping === 'assignee') {
      if (!byAssignee) return [];
      const tasks = (tasksData?.getTasksNew ?? [])
        .filter((task): task is Task => !!task?.stateProject)
        .map((task) => ({ ...task, users: resolveUsers(task.users) as Task['users'] }));
      return buildAssigneeColumns(tasks);
    }
    return states;
  }, [grouping, includeUnassigned, byAssignee, tasksData, resolveUsers, states]);

  const loading =
    grouping === 'section' ? statesLoading : grouping === 'assignee' ? byAssignee && tasksLoading && !tasksData : false;
  return {
    columns,
    sectionStates: states,
    loading,
    refetchColumns: grouping === 'section' ? refetch : undefined,
  };
}
