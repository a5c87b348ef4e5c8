import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { triggerFileUpload } from '@/hooks/files';
import { useFolderDialog } from '@/hooks/folders';
import { MenuItem } from '@/components/Dashboard/Layout/Menu';

export interface FilesMenuContentProps {
  projectId?: string | null;
  folderId?: string | null;
  close(): void;
}

/** What the files screen creates: uploads, a folder in the current one, a video story. */
export function FilesMenuContent({ projectId, folderId, close }: FilesMenuContentProps) {
  const { t } = useTranslation('global');
  const setModal = useDashboardStore((state) => state.setModal);
  const { handleFolderDialog } = useFolderDialog({ projectId, folderId, type: 'files' });
  return (
    <>
      <MenuItem
        onSelect={() => {
          close();
          triggerFileUpload();
        }}
      >
        {t('files.uploadfiles', 'Upload Files')}
      </MenuItem>
      {projectId ? (
        <MenuItem
          onSelect={() => {
            close();
            handleFolderDialog();
          }}
        >
          {t('files.createfolder', 'New Folder')}
        </MenuItem>
      ) : (
        <button type="button" role="menuitem" className="bl-menu-item" disabled>
          {t('files.createfolder', 'New Folder')}
        </button>
      )}
      <MenuItem
        onSelect={() => {
          close();
          setModal('newStory', { type: 'project', projectId, folderId });
        }}
      >
        {t('files.createstory', 'New Story')}
      </MenuItem>
    </>
  );
}
