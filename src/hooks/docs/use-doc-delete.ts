import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useMutation } from '@apollo/client/react';
import { DEL_WORKSPACE } from '@/js/queries';
import type { WallType } from '@/js/types';
import { useDialog } from '@/tessera';
import { removeDocFromCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';

export function useDocDelete(_projectId?: string, _folderId?: string) {
  const { openDialog } = useDialog();
  const { t } = useTranslation('global');
  const [mutate] = useMutation<{ delWorkspace: { id: string } | null }>(DEL_WORKSPACE);
  const deleteDoc = useCallback(
    (doc: WallType) => {
      openDialog({
        imageHeader: 'doc',
        title: doc.title || t('docs.untitled'),
        body: t('messages.sure-remove', { name: t('docs.doc') }),
        primaryButton: {
          text: t('general.delete'),
          variant: 'danger',
          onClick: () =>
            void settleMutation(
              mutate({
                variables: { wall: doc.id },
                optimisticResponse: { delWorkspace: { __typename: 'Wall', id: doc.id } as { id: string } },
                update: (cache) => removeDocFromCache(cache, doc.id),
              }),
              'Deleting the document failed:',
            ),
        },
        secondaryButton: { text: t('general.discard') },
      });
    },
    [openDialog, mutate, t],
  );
  return { deleteDoc };
}
