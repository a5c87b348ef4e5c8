import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import type { FolderType } from '@/js/types';
import { useDialog } from '@/tessera';
import { useFolderCreate } from './use-folder-create';
import { useFolderUpdate } from './use-folder-update';

/** `handleFolderDialog(folder?)`: the name dialog that creates a folder, or renames the given one. */
export function useFolderDialog({
  projectId,
  folderId,
  type,
}: {
  projectId?: string | null;
  folderId?: string | null;
  type: string;
}) {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const { createFolder } = useFolderCreate({ projectId, folderId, type });
  const { updateFolder } = useFolderUpdate();
  const handleFolderDialog = useCallback(
    (folder?: Pick<FolderType, 'id' | 'name'>) => {
      openDialog({
        variant: 'creation',
        image: '/images/files/FolderGray.svg',
        title: folder ? t('general.edit', 'Edit') : t('files.createfolder', 'New Folder'),
        description: t('files.foldername', 'Folder Name'),
        initialValue: folder?.name ?? '',
        primaryButton: {
          text: folder ? t('files.update', 'Update') : t('general.create', 'Create'),
          onClick: (name) => void (folder ? updateFolder(folder.id, name) : createFolder(name)),
        },
        secondaryButton: { text: t('general.discard', 'Discard') },
      });
    },
    [createFolder, openDialog, t, updateFolder],
  );
  return { handleFolderDialog };
}
