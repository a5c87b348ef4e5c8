import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import {
  duplicateName,
  fileLink,
  useFileCreate,
  useFileDelete,
  useFileDownload,
  useFileSharing,
  useFileUpdate,
} from '@/hooks/files';
import { useCopyLink } from '@/hooks/use-copy-link';
import { MenuItem, MenuSeparator } from '@/components/Dashboard/Layout/Menu';
import { startInlineRename } from '@/components/files/inline-rename';
import { ItemMenu } from './ItemMenu';
import { ListFolders, ListProjects } from './MoveTargets';

export interface FileMenuProps {
  file: FileRecord;
  projectId?: string | null;
  folderId?: string | null;
  /** DOM id of the name label that renaming edits in place. */
  tag: string;
  variant?: 'primary' | 'gallery';
  open?: boolean;
  onOpenChange?(open: boolean): void;
  disabled?: boolean;
}

type Sub = 'folder' | 'space' | null;

function FileMenuEntries({ file, projectId, folderId, tag, variant, close }: FileMenuProps & { close(): void }) {
  const { t } = useTranslation('global');
  const { copyLink: copyLinkToClipboard } = useCopyLink();
  const setGallery = useDashboardStore((state) => state.setGallery);
  const { ediFile } = useFileUpdate();
  const { setFile } = useFileCreate();
  const { handleDelete } = useFileDelete();
  const { downloadFiles } = useFileDownload();
  const { handleFileSharing } = useFileSharing();
  const [sub, setSub] = useState<Sub>(null);
  const primary = variant !== 'gallery';
  const space = projectId ?? file.project?.id ?? null;
  const run = (action: () => void) => () => {
    close();
    action();
  };

  if (sub === 'folder')
    return <ListFolders projectId={space} onChoose={(folder) => run(() => void ediFile({ file: file.id, folder }))()} />;
  if (sub === 'space')
    return (
      <ListProjects
        exceptId={space}
        onChoose={(target) => run(() => void ediFile({ file: file.id, project: target.id, folder: null }))()}
      />
    );

  const duplicate = () =>
    void setFile({
      name: duplicateName(file.name ?? ''),
      code: file.code ?? file.id,
      type: file.type ?? 'application/octet-stream',
      size: file.size ?? 0,
      category: file.category,
      duration: file.duration,
      location: file.location,
      project: space,
      folder: folderId ?? file.folder?.id ?? null,
    });
  const copyLink = () => copyLinkToClipboard(fileLink(window.location.origin, file));

  return (
    <>
      {primary && <MenuItem onSelect={run(() => setGallery(file.id))}>{t('general.open', 'Open')}</MenuItem>}
      <MenuItem onSelect={run(() => setTimeout(() => startInlineRename(tag, (name) => void ediFile({ file: file.id, name }))))}>
        {t('files.rename', 'Rename')}
      </MenuItem>
      {primary && <MenuItem onSelect={() => setSub('folder')}>{t('files.moveToFolder', 'Move to Folder')} ›</MenuItem>}
      {primary && <MenuItem onSelect={() => setSub('space')}>{t('files.moveToSpace', 'Move to Space')} ›</MenuItem>}
      <MenuItem onSelect={run(() => void downloadFiles([file]))}>{t('files.download', 'Download')}</MenuItem>
      <MenuItem onSelect={run(() => handleFileSharing(file))}>{t('files.share', 'Share')}</MenuItem>
      <MenuItem onSelect={run(duplicate)}>{t('files.duplicate', 'Duplicate')}</MenuItem>
      <MenuItem onSelect={run(() => void copyLink())}>{t('files.copyLink', 'Copy Link')}</MenuItem>
      <MenuSeparator />
      <MenuItem onSelect={run(() => handleDelete([file]))}>{t('general.delete', 'Delete')}</MenuItem>
    </>
  );
}

/** A file's menu: open, rename, move, download, share, duplicate, copy its link, delete. */
export function FileMenu(props: FileMenuProps) {
  const { t } = useTranslation('global');
  return (
    <ItemMenu
      open={props.open}
      onOpenChange={props.onOpenChange}
      disabled={props.disabled}
      label={t('files.fileMenu', 'File actions')}
    >
      {(close) => <FileMenuEntries {...props} close={close} />}
    </ItemMenu>
  );
}
