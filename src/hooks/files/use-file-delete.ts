import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { DEL_FILE } from '@/js/queries';
import type { File as FileRecord } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useDialog } from '@/tessera';
import { removeFileFromCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { srcType } from './file-kind';

type Deletable = Pick<FileRecord, 'id' | 'name' | 'type'>;

/** `handleDelete(files)` asks first; `deleteFiles(files)` deletes each one, shown gone at once. */
export function useFileDelete() {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const [delFile] = useMutation<{ delFile: { id: string } | null }>(DEL_FILE);

  const deleteFiles = useCallback(
    async (files: readonly Deletable[]) => {
      const gallery = useDashboardStore.getState().gallery;
      if (gallery?.fileId) useDashboardStore.getState().setGallery();
      await Promise.all(
        files.map((file) =>
          settleMutation(
            delFile({
              variables: { file: file.id },
              optimisticResponse: { delFile: { __typename: 'File', id: file.id } as never },
              update: (cache) => removeFileFromCache(cache, file.id),
            }),
            'Deleting the file failed:',
          ),
        ),
      );
    },
    [delFile],
  );

  const handleDelete = useCallback(
    (files: readonly Deletable[]) => {
      if (files.length === 0) return;
      const several = files.length > 1;
      const name = several ? t('files.file_plural', 'files') : t('files.file', 'file');
      openDialog({
        image: srcType(files[0].type),
        title: several ? t('files.multipleFiles', '{{count}} Files', { count: files.length }) : (files[0].name ?? ''),
        body: several
          ? t('files.sureRemovePlural', 'Are you sure you want to delete these {{name}}? They will be permanently deleted.', {
              name,
            })
          : t('messages.sure-remove', 'Are you sure you want to delete this {{name}}? It will be permanently deleted.', { name }),
        primaryButton: { text: t('general.delete', 'Delete'), variant: 'danger', onClick: () => void deleteFiles(files) },
        secondaryButton: { text: t('general.cancel', 'Cancel') },
      });
    },
    [deleteFiles, openDialog, t],
  );

  return { handleDelete, deleteFiles, delFile };
}
