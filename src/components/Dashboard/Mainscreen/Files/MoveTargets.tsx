import { useTranslation } from 'react-i18next';
import type { FolderType, Project } from '@/js/types';
import { useFolderDataFolders } from '@/hooks/folders';
import { useSpaceData } from '@/hooks/spaces';
import { MenuItem } from '@/components/Dashboard/Layout/Menu';

/** The space's top-level file folders, and the space itself (no folder), as move targets. */
export function ListFolders({
  projectId,
  folderId,
  onChoose,
}: {
  projectId?: string | null;
  folderId?: string | null;
  onChoose(folderId: string | null): void;
}) {
  const { t } = useTranslation('global');
  const { folders } = useFolderDataFolders({ projectId, folderId, type: 'files' });
  return (
    <>
      <MenuItem onSelect={() => onChoose(null)}>{t('files.noFolder', 'No folder')}</MenuItem>
      {folders.map((folder: FolderType) => (
        <MenuItem key={folder.id} onSelect={() => onChoose(folder.id)}>
          {folder.name}
        </MenuItem>
      ))}
    </>
  );
}

/** The user's spaces except one, as move targets. */
export function ListProjects({ exceptId, onChoose }: { exceptId?: string | null; onChoose(space: Project): void }) {
  const { spaces } = useSpaceData();
  return (
    <>
      {spaces
        .filter((space) => space.id !== exceptId)
        .map((space) => (
          <MenuItem key={space.id} onSelect={() => onChoose(space)}>
            {space.name}
          </MenuItem>
        ))}
    </>
  );
}
