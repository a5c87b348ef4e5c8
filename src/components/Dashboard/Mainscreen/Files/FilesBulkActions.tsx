import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ExtendedFile } from '@/js/types';
import { useFilesBulkActions } from '@/hooks/files';
import { Menu } from '@/components/Dashboard/Layout/Menu';
import { ListFolders, ListProjects } from './MoveTargets';

export interface FilesBulkActionsProps {
  selected: readonly ExtendedFile[];
  setSelected(next: ExtendedFile[]): void;
  projectId?: string | null;
  folderId?: string | null;
}

/** The floating bar over a selection: download as ZIP, move, delete. */
export function FilesBulkActions({ selected, setSelected, projectId, folderId }: FilesBulkActionsProps) {
  const { t } = useTranslation('global');
  const actions = useFilesBulkActions({ selected, setSelected, projectId, folderId });
  const [open, setOpen] = useState<'folder' | 'space' | null>(null);
  if (selected.length === 0) return null;
  return (
    <div className="bl-bulk-bar" role="toolbar" data-testid="bulk-actions">
      <span>{t('files.selected', { count: selected.length })}</span>
      {actions.hasFiles && (
        <>
          <button
            type="button"
            disabled={actions.isDownloading}
            data-testid="bulk-download"
            onClick={() => void actions.handleDownloadAsZip()}
          >
            {actions.isDownloading
              ? `${t('files.preparingButton', 'Preparing...')} ${actions.progress}%`
              : t('files.download', 'Download')}
          </button>
          <span className="bl-bulk-bar__anchor">
            <button type="button" onClick={() => setOpen(open === 'folder' ? null : 'folder')}>
              {t('files.moveToFolder', 'Move to Folder')}
            </button>
            <Menu open={open === 'folder'} onClose={() => setOpen(null)} placement="below">
              <ListFolders
                projectId={projectId}
                folderId={folderId}
                onChoose={(target) => {
                  setOpen(null);
                  actions.handleMoveToFolder(target);
                }}
              />
            </Menu>
          </span>
          <span className="bl-bulk-bar__anchor">
            <button type="button" onClick={() => setOpen(open === 'space' ? null : 'space')}>
              {t('files.moveToSpace', 'Move to Space')}
            </button>
            <Menu open={open === 'space'} onClose={() => setOpen(null)} placement="below">
              <ListProjects
                exceptId={projectId}
                onChoose={(space) => {
                  setOpen(null);
                  actions.handleMoveToSpace(space);
                }}
              />
            </Menu>
          </span>
          <button type="button" onClick={actions.handleDeleteFiles}>
            {t('general.delete', 'Delete')}
          </button>
        </>
      )}
    </div>
  );
}
