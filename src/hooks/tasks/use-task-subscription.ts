import { useSubscription } from '@apollo/client/react';
import { SUB_TASK } from '@/js/queries';
import type { Task } from '@/js/types';
import { updateEventCache, updateTaskCache } from '@/utils/cache-utils';

/**
 * Other people's changes to the team's tasks, filed into every cached column as they arrive;
 * `onTask` runs after each (a task's chat counts towards the unread figure).
 */
export function useTaskSubscription(teamId: string | undefined, onTask?: () => void): void {
  useSubscription<{ subTask: Task | null }>(SUB_TASK, {
    skip: !teamId,
    variables: { team: teamId ?? '' },
    onData: ({ client, data }) => {
      const task = data.data?.subTask;
      if (!task) return;
      updateTaskCache(client.cache, { ...task });
      updateEventCache(client.cache, { ...task, __typename: 'Task' });
      onTask?.();
    },
  });
}
