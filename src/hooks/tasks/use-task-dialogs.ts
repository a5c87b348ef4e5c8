import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { Task } from '@/js/types';
import { useDialog } from '@/tessera';
import { findSubtasksInCache } from '@/utils/cache-utils';
import { useTaskDelete } from './use-task-mutations';

/** Asks before deleting a task; a task with subtasks asks whether they go too. */
export function useTaskDialogs(onDeleted?: () => void) {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const client = useApolloClient();
  const { delTask } = useTaskDelete();

  const handleDeleteTask = useCallback(
    (task: Pick<Task, 'id' | 'name' | 'logo'>) => {
      const remove = (delSubtasks?: boolean) => {
        onDeleted?.();
        void delTask(task.id, delSubtasks);
      };
      const hasSubtasks = findSubtasksInCache(client.cache, task.id).length > 0;
      const picture = task.logo ? { image: task.logo } : {};
      if (hasSubtasks) {
        openDialog({
          ...picture,
          title: task.name ?? '',
          body: t('task_actions.delete_subtasks', 'Do you want to delete all subtasks in this task?'),
          primaryButton: { text: t('task_actions.delete_all', 'Delete All'), variant: 'danger', onClick: () => remove(true) },
          secondaryButton: { text: t('task_actions.keep_subtasks', 'Keep Subtasks'), onClick: () => remove(false) },
        });
        return;
      }
      openDialog({
        ...picture,
        title: task.name ?? '',
        body: t('messages.sure-remove', {
          name: t('task_actions.task', 'Task'),
          defaultValue: 'Are you sure you want to delete this {{name}}? It will be permanently deleted.',
        }),
        primaryButton: { text: t('general.delete', 'Delete'), variant: 'danger', onClick: () => remove() },
        secondaryButton: { text: t('general.cancel', 'Cancel') },
      });
    },
    [client, delTask, openDialog, onDeleted, t],
  );
  return { handleDeleteTask };
}
