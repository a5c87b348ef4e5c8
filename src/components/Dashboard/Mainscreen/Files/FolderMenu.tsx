import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { FolderType } from '@/js/types';
import { useFolderDelete, useFolderUpdate } from '@/hooks/folders';
import { useParams } from '@/hooks/use-params-wrapper';
import { MenuItem } from '@/components/Dashboard/Layout/Menu';
import { startInlineRename } from '@/components/files/inline-rename';
import { ItemMenu } from './ItemMenu';

export interface FolderMenuProps {
  folder: FolderType;
  project?: string | null;
  tag: string;
  category?: string;
  open?: boolean;
  onOpenChange?(open: boolean): void;
}

/** A folder's menu: open it, rename it in place, delete it. */
export function FolderMenu({ folder, project, tag, category, open, onOpenChange }: FolderMenuProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const params = useParams();
  const kind = category ?? params.category ?? 'files';
  const space = project ?? folder.project?.id ?? params.project;
  const { updateFolder } = useFolderUpdate();
  const { deleteFolder } = useFolderDelete({ projectId: space, type: kind });
  return (
    <ItemMenu open={open} onOpenChange={onOpenChange} label={t('files.folderMenu', 'Folder actions')}>
      {(close) => (
        <>
          <MenuItem
            onSelect={() => {
              close();
              navigate(`/${space}/${kind}/${folder.id}`);
            }}
          >
            {t('general.open', 'Open')}
          </MenuItem>
          <MenuItem
            onSelect={() => {
              close();
              setTimeout(() => startInlineRename(tag, (name) => void updateFolder(folder.id, name)));
            }}
          >
            {t('general.edit', 'Edit')}
          </MenuItem>
          <MenuItem
            onSelect={() => {
              close();
              deleteFolder(folder);
            }}
          >
            {t('general.delete', 'Delete')}
          </MenuItem>
        </>
      )}
    </ItemMenu>
  );
}
