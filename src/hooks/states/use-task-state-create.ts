import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { CREATE_STATE } from '@/js/queries';
import type { StateType } from '@/js/types';
import { useDialog } from '@/tessera';
import { nextStatePosition } from './columns';
import { appendState, writeCachedStates } from './state-cache';

interface CreateStateData {
  createState: StateType | null;
}

export function useTaskStateCreate() {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const [mutate] = useMutation<CreateStateData>(CREATE_STATE);

  // No provisional answer: the column appears once the service has given it an id.
  const createState = useCallback(
    async (spaceId: string, value: string, position = 1) => {
      const result = await mutate({
        variables: { project: spaceId, value, position },
        update: (cache, { data }) => {
          const created = data?.createState;
          if (created) writeCachedStates(cache, spaceId, appendState(created));
        },
      });
      return result.data?.createState ?? undefined;
    },
    [mutate],
  );

  const addSection = useCallback(
    (spaceId: string, states: readonly Pick<StateType, 'position'>[]) => {
      const title = t('general.newsection', 'New Section');
      openDialog({
        variant: 'creation',
        title,
        description: title,
        initialValue: '',
        primaryButton: {
          text: t('general.create', 'Create'),
          onClick: (value) => {
            const name = value.trim();
            if (!name) return;
            createState(spaceId, name, nextStatePosition(states)).catch((error: unknown) => {
              console.error('Creating a section failed:', error);
            });
          },
        },
        secondaryButton: { text: t('general.discard', 'Discard') },
      });
    },
    [createState, openDialog, t],
  );

  return { createState, addSection };
}
