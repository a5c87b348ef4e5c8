import { useCallback, useRef, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import type { ExtendedFile, Project } from '@/js/types';
import { useDialog } from '@/tessera';
import { useFolderDataFolders } from '@/hooks/folders';
import { openFileBody } from './download-address';
import { archiveEntryNames, archiveName } from './file-names';
import { saveBlob } from './save-blob';
import { useFileDelete } from './use-file-delete';
import { useFileUpdate } from './use-file-update';
import { buildArchive } from './zip-archive';

export interface UseFilesBulkActionsOptions {
  selected: readonly ExtendedFile[];
  setSelected(next: ExtendedFile[]): void;
  projectId?: string | null;
  folderId?: string | null;
}

/** What the floating bar does with the selection: archive, move, delete. Each clears it. */
export function useFilesBulkActions({ selected, setSelected, projectId, folderId }: UseFilesBulkActionsOptions) {
  const { t } = useTranslation('global');
  const client = useApolloClient();
  const { showToast } = useDialog();
  const { ediFile } = useFileUpdate();
  const { handleDelete } = useFileDelete();
  const { folders } = useFolderDataFolders({ projectId, folderId, type: 'files' });
  const [isDownloading, setIsDownloading] = useState(false);
  const [progress, setProgress] = useState(0);
  const running = useRef(false);
  // Folders are never selected; the selection is files only.
  const filesOnly = selected;

  const handleDownloadAsZip = useCallback(async () => {
    if (running.current || filesOnly.length === 0) return;
    running.current = true;
    setIsDownloading(true);
    setProgress(0);
    const count = filesOnly.length;
    showToast({ variant: 'info', title: t('files.download', 'Download'), description: t('files.preparing', { count }) });
    const total = filesOnly.reduce((sum, file) => sum + (file.size ?? 0), 0);
    const names = archiveEntryNames(filesOnly.map((file) => file.name));
    try {
      const { blob, written } = await buildArchive(
        filesOnly.map((file, index) => ({
          name: names[index],
          open: async () => (await openFileBody(client, file)).body,
        })),
        ({ read }) => total > 0 && setProgress(Math.min(100, Math.round((read / total) * 100))),
      );
      saveBlob(blob, archiveName());
      showToast({
        variant: 'success',
        title: t('files.download', 'Download'),
        description: t('files.downloaded', { count: written.length }),
      });
      setSelected([]);
    } catch (error) {
      console.error('Building the archive failed:', error);
      showToast({
        variant: 'error',
        title: t('files.downloadFailedTitle', 'Download Failed'),
        description: t('files.downloadFailedBody', 'Failed to create zip file. Please try again.'),
      });
    } finally {
      running.current = false;
      setIsDownloading(false);
    }
  }, [client, filesOnly, setSelected, showToast, t]);

  const handleMoveToFolder = useCallback(
    (targetFolderId?: string | null) => {
      const count = filesOnly.length;
      for (const file of filesOnly) void ediFile({ file: file.id, folder: targetFolderId ?? null });
      showToast({
        variant: 'success',
        title: t('files.movedTitle', 'Files Moved'),
        description: t('files.movedToFolder', { count }),
      });
      setSelected([]);
    },
    [ediFile, filesOnly, setSelected, showToast, t],
  );

  const handleMoveToSpace = useCallback(
    (space: Pick<Project, 'id' | 'name'>) => {
      const count = filesOnly.length;
      for (const file of filesOnly) void ediFile({ file: file.id, project: space.id, folder: null });
      showToast({
        variant: 'success',
        title: t('files.movedTitle', 'Files Moved'),
        description: t('files.movedToSpace', { count, space: space.name ?? '' }),
      });
      setSelected([]);
    },
    [ediFile, filesOnly, setSelected, showToast, t],
  );

  const handleDeleteFiles = useCallback(() => {
    handleDelete(filesOnly);
    setSelected([]);
  }, [filesOnly, handleDelete, setSelected]);

  return {
    filesOnly,
    hasFiles: filesOnly.length > 0,
    folders,
    isDownloading,
    progress,
    handleDownloadAsZip,
    handleMoveToFolder,
    handleMoveToSpace,
    handleDeleteFiles,
  };
}
