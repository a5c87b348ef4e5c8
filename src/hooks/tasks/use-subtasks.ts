import { useCallback } from 'react';
import { useApolloClient, useMutation, useQuery } from '@apollo/client/react';
import { GET_TASKS, UPDATE_SUBTASK_POSITION } from '@/js/queries';
import { PositionTask, type Task } from '@/js/types';
import { updateTaskCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useCurrentUser } from '@/hooks/users';
import { findHighestPosition } from './positions';
import { rcolor } from './task-variables';
import { subtaskMoves, subtasksOf } from './task-view-order';
import { useTaskCreate } from './use-task-mutations';

const NO_TASKS: Task[] = [];

/** Every task of a space in one list: the subtask tree and the previous/next walk read it. */
export function useSpaceTasks(spaceId: string | null | undefined) {
  const { data } = useQuery<{ getTasksNew: Task[] | null }>(GET_TASKS, {
    variables: { project: spaceId },
    skip: !spaceId,
    fetchPolicy: 'cache-and-network',
  });
  return (spaceId && data?.getTasksNew) || NO_TASKS;
}

/** The subtask panel's changes: a new subtask at the end of its parent's, and a new order. */
export function useSubtaskActions(tasks: readonly Task[]) {
  const { setTask } = useTaskCreate();
  const { userId } = useCurrentUser();
  const client = useApolloClient();
  const [sendPosition] = useMutation<{ updateSubtaskPosition: boolean }>(UPDATE_SUBTASK_POSITION);

  const addSubtask = useCallback(
    (parent: Task, name: string) => {
      const trimmed = name.trim();
      if (!trimmed) return null;
      const siblings = tasks.filter((task) => task.parentTask?.id === parent.id);
      const positions = Object.fromEntries(
        Object.values(PositionTask).map((field) => [field, findHighestPosition(siblings, field) + 1]),
      );
      return setTask({
        id: generateCuid(),
        name: trimmed,
        stateProject: parent.stateProject?.id ?? null,
        ...positions,
        deadline: parent.deadline ?? null,
        project: parent.project?.id ?? null,
        length: { hours: 0, days: 0, weeks: 0 },
        color: rcolor(),
        parentTask: parent.id,
        users: userId ? [userId] : [],
      });
    },
    [tasks, setTask, userId],
  );

  /** Moves the subtask shown at `from` to `to` among its parent's subtasks. */
  const moveSubtask = useCallback(
    (parentId: string, from: number, to: number) => {
      const moves = subtaskMoves(subtasksOf(tasks, parentId), from, to);
      for (const { id, position } of moves) {
        updateTaskCache(client.cache, { __typename: 'Task', id, userPosition: position });
        void settleMutation(
          sendPosition({ variables: { task: id, position }, optimisticResponse: { updateSubtaskPosition: true } }),
          'Moving the subtask failed:',
        );
      }
    },
    [tasks, sendPosition, client],
  );

  return { addSubtask, moveSubtask };
}
