import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { DELETE_STATE } from '@/js/queries';
import { colorsIcon, type StateType } from '@/js/types';
import { useDialog } from '@/tessera';
import { removeStateFromCache } from '@/utils/cache-utils';
import { statePicture } from './state-styles';

interface DeleteStateData {
  deleteState: Pick<StateType, 'id'> | null;
}

export function useTaskStateDelete() {
  const { t } = useTranslation('global');
  const { openDialog, showToast } = useDialog();
  const [mutate] = useMutation<DeleteStateData>(DELETE_STATE);

  const removeState = useCallback(
    async (stateId: string) => {
      const result = await mutate({
        variables: { state: stateId },
        update: (cache, { data }) => {
          const deleted = data?.deleteState?.id;
          if (deleted) removeStateFromCache(cache, deleted);
        },
      });
      return result.data?.deleteState ?? undefined;
    },
    [mutate],
  );

  /** Asks first; the last state of a space is never deleted. */
  const handleDeleteState = useCallback(
    (state: StateType, statesInSpace: number) => {
      openDialog({
        title: state.value ?? '',
        image: statePicture(state.icon),
        imageHeader: colorsIcon(state.icon),
        body: t('messages.sure-remove', {
          name: t('taskmanagement.state', 'State'),
          defaultValue: 'Are you sure you want to delete this {{name}}? It will be permanently deleted.',
        }),
        primaryButton: {
          text: t('general.delete', 'Delete'),
          variant: 'danger',
          onClick: () => {
            if (statesInSpace < 2) {
              showToast({
                variant: 'info',
                title: 'You need ',
                description: 'at least one state in your Task Management, you can always change its name.',
              });
              return;
            }
            removeState(state.id).catch((error: unknown) => console.error('Deleting a section failed:', error));
          },
        },
        secondaryButton: { text: t('general.cancel', 'Cancel') },
      });
    },
    [openDialog, removeState, showToast, t],
  );

  return { handleDeleteState, removeState };
}
