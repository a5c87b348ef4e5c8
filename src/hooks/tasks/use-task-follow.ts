import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { FOLLOW_TASK, UNFOLLOW_TASK } from '@/js/queries';
import type { Task, User } from '@/js/types';
import { findItemInCache, updateTaskCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { optimisticResponses } from '@/utils/optimistic';
import { useCurrentUser } from '@/hooks/users';

const ids = (people: readonly (User | null | undefined)[] | null | undefined) =>
  (people ?? []).map((person) => person?.id).filter((id): id is string => !!id);

/** Whether the current user follows a task, and the switch that changes it; assignees always follow. */
export function useTaskFollow(taskId: string | null | undefined) {
  const { t } = useTranslation('global');
  const client = useApolloClient();
  const { userId, user } = useCurrentUser();
  const [follow] = useMutation<{ followTask: Task | null }>(FOLLOW_TASK);
  const [unfollow] = useMutation<{ unfollowTask: Task | null }>(UNFOLLOW_TASK);
  const [loading, setLoading] = useState(false);
  const task = taskId ? (findItemInCache(client.cache, taskId, 'Task') as Task | undefined) : undefined;
  const isAssignedUser = !!userId && ids(task?.users).includes(userId);
  const isSubscribed = isAssignedUser || (!!userId && ids(task?.followers).includes(userId));

  const handleSubscribeSwitch = useCallback(
    async (on: boolean) => {
      const current = taskId ? (findItemInCache(client.cache, taskId, 'Task') as Task | undefined) : undefined;
      if (!current || !userId || !taskId) return;
      const followers = (current.followers ?? []).filter(Boolean) as User[];
      if (ids(current.users).includes(userId) || ids(followers).includes(userId) === on) return;
      const changed: Task = {
        ...current,
        followers: on ? [...followers, (user ?? { id: userId }) as User] : followers.filter((person) => person.id !== userId),
      };
      setLoading(true);
      const variables = { task: taskId };
      if (on) {
        await settleMutation(
          follow({
            variables,
            optimisticResponse: optimisticResponses.followTask(changed),
            update: (cache, { data }) => data?.followTask && updateTaskCache(cache, { ...data.followTask }),
          }),
          'Following the task failed:',
        );
      } else {
        await settleMutation(
          unfollow({
            variables,
            optimisticResponse: optimisticResponses.unfollowTask(changed),
            update: (cache, { data }) => data?.unfollowTask && updateTaskCache(cache, { ...data.unfollowTask }),
          }),
          'Unfollowing the task failed:',
        );
      }
      setLoading(false);
    },
    [client, taskId, userId, user, follow, unfollow],
  );

  const handleSubscribeToggle = useCallback(() => handleSubscribeSwitch(!isSubscribed), [handleSubscribeSwitch, isSubscribed]);
  const getTooltipText = () => {
    if (isAssignedUser) return t('task_actions.assigned_cannot_unsubscribe', "Assigned users can't unsubscribe");
    return isSubscribed
      ? t('task_actions.unsubscribe_task', 'Unsubscribe from task')
      : t('task_actions.subscribe_task', 'Subscribe to task');
  };
  const getSwitchLabel = () =>
    isAssignedUser
      ? t('task_actions.subscribe_auto', 'Subscribe to Task (Auto-enabled)')
      : t('task_actions.subscribe_label', 'Subscribe to Task');

  return { isSubscribed, isAssignedUser, handleSubscribeToggle, handleSubscribeSwitch, getTooltipText, getSwitchLabel, loading };
}
