import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { DEL_FOLDER } from '@/js/queries';
import type { FolderType } from '@/js/types';
import { useParams } from '@/hooks/use-params-wrapper';
import { useDialog } from '@/tessera';
import { removeFolderFromCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';

export interface UseFolderDeleteOptions {
  projectId?: string | null;
  upfolderId?: string | null;
  type: string;
}

/** `deleteFolder(folder)`: asks, deletes, and leaves the folder's page when it was open. */
export function useFolderDelete({ projectId, type }: UseFolderDeleteOptions) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { id: openFolderId } = useParams();
  const { openDialog } = useDialog();
  const [delFolder] = useMutation<{ delFolder: { id: string } | null }>(DEL_FOLDER);

  const deleteFolder = useCallback(
    (folder: Pick<FolderType, 'id' | 'name'>) => {
      openDialog({
        image: '/images/files/Unknown.svg',
        title: folder.name ?? '',
        body: t('messages.sure-remove', 'Are you sure you want to delete this {{name}}? It will be permanently deleted.', {
          name: t('files.folder', 'folder'),
        }),
        primaryButton: {
          text: t('general.delete', 'Delete'),
          variant: 'danger',
          onClick: () => {
            void settleMutation(
              delFolder({ variables: { folder: folder.id }, update: (cache) => removeFolderFromCache(cache, folder.id) }),
              'Deleting the folder failed:',
            ).then((data) => {
              if (data && folder.id === openFolderId && projectId) navigate(`/${projectId}/${type}`);
            });
          },
        },
        secondaryButton: { text: t('general.discard', 'Discard') },
      });
    },
    [delFolder, navigate, openDialog, openFolderId, projectId, t, type],
  );
  return { deleteFolder };
}
