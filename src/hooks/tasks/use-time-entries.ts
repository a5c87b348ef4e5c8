import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { ApolloCache } from '@apollo/client';
import { useMutation } from '@apollo/client/react';
import { ADD_TIME_ENTRY, REMOVE_TIME_ENTRY } from '@/js/queries';
import type { Task, TrackingTime } from '@/js/types';
import { findItemInCache, updateTaskCache } from '@/utils/cache-utils';
import { optimisticResponses } from '@/utils/optimistic';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useCurrentUser } from '@/hooks/users';
import { useDialog } from '@/tessera';

const entryRecord = (entry: TrackingTime): TrackingTime => ({ ...entry, __typename: 'TrackingTime' });

/** Rewrites a cached task's entries; the total follows them. A task not in the cache is left alone. */
function changeEntries(cache: ApolloCache, taskId: string, change: (entries: TrackingTime[]) => TrackingTime[]): void {
  const task = findItemInCache(cache, taskId, 'Task') as Task | undefined;
  if (!task) return;
  const entries = (task.trackingTimes ?? []).filter((entry): entry is TrackingTime => !!entry?.id);
  updateTaskCache(cache, { id: taskId, __typename: 'Task', trackingTimes: change(entries).map(entryRecord) });
}

/** Records a period on a task; it shows at once in the task's entries and total. */
export function useAddTimeEntry() {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const { user, userId } = useCurrentUser();
  const [mutate] = useMutation<{ addTimeEntry: TrackingTime | null }>(ADD_TIME_ENTRY);
  const addTimeEntry = useCallback(
    async (
      taskId: string,
      duration: number,
      description: string | null = null,
      startTime: string = new Date().toISOString(),
      id: string = generateCuid(),
    ): Promise<TrackingTime | null> => {
      const variables = { task: taskId, duration, description, startTime, id };
      try {
        const result = await mutate({
          variables,
          optimisticResponse: optimisticResponses.addTimeEntry(variables, user ?? (userId ? { id: userId } : null)),
          update: (cache, { data }) => {
            const entry = data?.addTimeEntry;
            if (entry) changeEntries(cache, taskId, (entries) => [...entries.filter((old) => old.id !== entry.id), entry]);
          },
        });
        return result.data?.addTimeEntry ?? null;
      } catch (error) {
        console.warn('Adding the time entry failed:', error);
        showToast({
          variant: 'error',
          title: t('task_detail.add_entry_failed', 'Failed to Add Time Entry'),
          description: t('task_detail.add_entry_failed_text', 'Unable to save the time entry. Please try again.'),
        });
        return null;
      }
    },
    [mutate, user, userId, showToast, t],
  );
  return { addTimeEntry };
}

/** Removes a period from a task; it leaves the task's entries and total at once. */
export function useRemoveTimeEntry() {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [mutate] = useMutation<{ removeTimeEntry: Pick<TrackingTime, 'id'> | null }>(REMOVE_TIME_ENTRY);
  const removeTimeEntry = useCallback(
    async (entryId: string, taskId: string): Promise<string | null> => {
      try {
        const result = await mutate({
          variables: { id: entryId },
          optimisticResponse: optimisticResponses.removeTimeEntry(entryId),
          update: (cache, { data }) => {
            const removed = data?.removeTimeEntry?.id ?? entryId;
            changeEntries(cache, taskId, (entries) => entries.filter((entry) => entry.id !== removed));
          },
        });
        return result.data?.removeTimeEntry?.id ?? null;
      } catch (error) {
        console.warn('Removing the time entry failed:', error);
        showToast({
          variant: 'error',
          title: t('task_detail.remove_entry_failed', 'Failed to Remove Time Entry'),
          description: t('task_detail.remove_entry_failed_text', 'Unable to delete the time entry. Please try again.'),
        });
        return null;
      }
    },
    [mutate, showToast, t],
  );
  return { removeTimeEntry };
}
