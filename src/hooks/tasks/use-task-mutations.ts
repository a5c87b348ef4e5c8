import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { DEL_TASK, DUPLICATE_TASK, EDI_TASK, SET_TASK } from '@/js/queries';
import type { Task } from '@/js/types';
import {
  findItemInCache,
  findSubtasksInCache,
  removeTaskEventFromCache,
  removeTaskFromCache,
  removeTaskWithSubtasksFromCache,
  updateEventCache,
  updateTaskCache,
} from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { optimisticResponses } from '@/utils/optimistic';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { draftFromVariables, type TaskVariables } from './task-draft';

const file = (cache: Parameters<typeof updateTaskCache>[0], task: Task | null | undefined) => {
  if (!task) return;
  updateTaskCache(cache, { ...task });
  updateEventCache(cache, { ...task, __typename: 'Task' });
};

/** Creates a task under a client-made id, shown at once in every column it belongs to. */
export function useTaskCreate() {
  const [mutate] = useMutation<{ setTask: Task | null }>(SET_TASK);
  const client = useApolloClient();
  const setTask = useCallback(
    (variables: Omit<TaskVariables, 'id'> & { id?: string; name: string }) => {
      const sent = { ...variables, id: variables.id ?? generateCuid() };
      return settleMutation(
        mutate({
          variables: sent,
          optimisticResponse: optimisticResponses.setTask({ ...draftFromVariables(client.cache, sent), idCode: 'N' }),
          update: (cache, { data }) => file(cache, data?.setTask),
        }),
        'Creating the task failed:',
      );
    },
    [mutate, client],
  );
  return { setTask };
}

/** Changes a task; only the fields given are sent. A task not in the cache changes when the answer comes. */
export function useTaskUpdate() {
  const [mutate] = useMutation<{ ediTask: Task | null }>(EDI_TASK);
  const client = useApolloClient();
  const updateTask = useCallback(
    async (variables: TaskVariables) => {
      const cachedTask = findItemInCache(client.cache, variables.id, 'Task') as Task | undefined;
      const optimisticResponse = cachedTask
        ? optimisticResponses.ediTask({ ...draftFromVariables(client.cache, variables), id: variables.id }, cachedTask)
        : undefined;
      try {
        const result = await mutate({
          variables,
          optimisticResponse,
          // Whatever part of the answer came back is still filed; the transport has shown the error.
          errorPolicy: 'all',
          update: (cache, { data }) => {
            const task = data?.ediTask;
            if (!task) return;
            const filed: Task = { ...task };
            if (variables.stateProject && !task.stateProject?.id) {
              filed.stateProject = findItemInCache(cache, variables.stateProject, 'StateType') as Task['stateProject'];
            }
            if (!task.project?.id && cachedTask?.project) filed.project = cachedTask.project;
            file(cache, filed);
          },
        });
        return result.data?.ediTask ?? null;
      } catch (error) {
        console.warn('Updating the task failed:', error);
        return null;
      }
    },
    [mutate, client],
  );
  return { updateTask, ediTask: updateTask };
}

/** Deletes a task, with or without its subtasks; kept subtasks are detached and stay in their columns. */
export function useTaskDelete() {
  const [mutate] = useMutation<{ delTask: Pick<Task, 'id'> | null }>(DEL_TASK);
  const { updateTask } = useTaskUpdate();
  const client = useApolloClient();
  const delTask = useCallback(
    (taskId: string, delSubtasks?: boolean) => {
      const cachedTask = findItemInCache(client.cache, taskId, 'Task') as Task | undefined;
      const subtasks = findSubtasksInCache(client.cache, taskId) as Task[];
      const keepSubtasks = delSubtasks === false;
      return settleMutation(
        mutate({
          variables: { task: taskId, ...(delSubtasks === undefined ? {} : { delSubtasks }) },
          optimisticResponse: optimisticResponses.delTask(taskId, cachedTask?.parentTask ?? null),
          update: (cache, { data }) => {
            const id = data?.delTask?.id ?? taskId;
            if (delSubtasks) removeTaskWithSubtasksFromCache(cache, id);
            else removeTaskFromCache(cache, id);
            removeTaskEventFromCache(cache, id);
          },
        }).then((result) => {
          if (result.data?.delTask && keepSubtasks && !cachedTask?.parentTask) {
            for (const subtask of subtasks) void updateTask({ id: subtask.id, parentTask: null });
          }
          return result;
        }),
        'Deleting the task failed:',
      );
    },
    [mutate, client, updateTask],
  );
  return { delTask };
}

/** Copies a task under a new id; the copy shows at once just after its source. */
export function useTaskDuplicate() {
  const [mutate] = useMutation<{ duplicateTask: Task | null }>(DUPLICATE_TASK);
  const client = useApolloClient();
  const duplicateTask = useCallback(
    (taskId: string) => {
      const id = generateCuid();
      const source = findItemInCache(client.cache, taskId, 'Task') as Task | undefined;
      return settleMutation(
        mutate({
          variables: { id, task: taskId },
          optimisticResponse: source ? optimisticResponses.duplicateTask(id, source) : undefined,
          update: (cache, { data }) => file(cache, data?.duplicateTask),
        }),
        'Duplicating the task failed:',
      );
    },
    [mutate, client],
  );
  return { duplicateTask };
}

/** Moves a task to another space; in the personal space the mover becomes its only assignee. */
export function useTaskMoveProject(onMoved?: (task: Task, space: { id: string; name?: string | null }) => void) {
  const { updateTask } = useTaskUpdate();
  const moveProject = useCallback(
    async (task: Pick<Task, 'id'>, space: { id: string; name?: string | null; isPersonal?: boolean | null }, userId?: string) => {
      const moved = await updateTask({
        id: task.id,
        project: space.id,
        ...(space.isPersonal && userId ? { users: [userId] } : {}),
      });
      if (moved) onMoved?.(moved, space);
      return moved;
    },
    [updateTask, onMoved],
  );
  return { moveProject };
}
