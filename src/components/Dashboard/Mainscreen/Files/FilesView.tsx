import { startTransition, useEffect, useMemo, useRef } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { Virtuoso, VirtuosoGrid } from 'react-virtuoso';
import { GET_TASKS } from '@/js/queries';
import type { ExtendedFile, FolderType, Task } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { draggedFile, isProcessing, triggerFileUpload, useDropMove } from '@/hooks/files';
import { useSpaceData } from '@/hooks/spaces';
import { useUsers } from '@/hooks/users';
import { useDialog } from '@/tessera';
import { FileItem, FolderItem } from './FileItem';

export interface FilesViewProps {
  files: readonly ExtendedFile[];
  folders: readonly FolderType[];
  layout: 'grid' | 'list';
  loading: boolean;
  hasMore: boolean;
  loadMore(): Promise<boolean>;
  projectId?: string | null;
  folderId?: string | null;
  selected: readonly ExtendedFile[];
  setSelected(next: ExtendedFile[]): void;
  /** The screen's scrolling element: only the cards and rows near its view are drawn. */
  scrollParent: HTMLElement | null;
}

const LOAD_MORE_MARGIN_PX = 400;
/** Cards and rows drawn beyond the visible part, so a quick scroll never shows blanks. */
const DRAWN_BEYOND_VIEW_PX = 600;

type Entry = { kind: 'folder'; folder: FolderType } | { kind: 'file'; file: ExtendedFile };
const entryKey = (_: number, entry: Entry) => `${entry.kind}:${entry.kind === 'folder' ? entry.folder.id : entry.file.id}`;

/** The folders and files of the screen as cards or rows, with selection and paging. */
export function FilesView({
  files,
  folders,
  layout,
  loading,
  hasMore,
  loadMore,
  projectId,
  folderId,
  selected,
  setSelected,
  scrollParent,
}: FilesViewProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { showToast } = useDialog();
  const setGallery = useDashboardStore((state) => state.setGallery);
  const { moveDropped } = useDropMove();
  const { resolveUser } = useUsers();
  const { spaces } = useSpaceData();
  const { data: taskData } = useQuery<{ getTasksNew: Task[] | null }>(GET_TASKS, {
    variables: { project: projectId },
    fetchPolicy: 'cache-only',
    skip: !projectId,
  });
  const tasks = useMemo(() => new Map((taskData?.getTasksNew ?? []).map((task) => [task.id, task])), [taskData]);
  const shownFolders = useMemo(() => (projectId ? folders : []), [projectId, folders]);
  const entries = useMemo<Entry[]>(
    () => [
      ...shownFolders.map((folder) => ({ kind: 'folder' as const, folder })),
      ...files.map((file) => ({ kind: 'file' as const, file })),
    ],
    [shownFolders, files],
  );
  const selectedIds = useMemo(() => new Set(selected.map((file) => file.id)), [selected]);
  const galleryCategory = folderId ? `folder:${folderId}` : projectId ? `project:${projectId}` : undefined;

  const sentinel = useRef<HTMLDivElement>(null);
  useEffect(() => {
    const target = sentinel.current;
    if (!target || !hasMore || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver((entries) => entries.some((entry) => entry.isIntersecting) && void loadMore(), {
      rootMargin: `${LOAD_MORE_MARGIN_PX}px`,
    });
    observer.observe(target);
    return () => observer.disconnect();
  }, [hasMore, loadMore, files.length]);

  if (!loading && files.length === 0 && shownFolders.length === 0) {
    return (
      <div className="bl-files-empty" data-testid="files-empty">
        <img src="/images/collages/Documents.svg" alt="" />
        <p>{t('messages.empty-state-v1', 'Looks like no {{name}} were uploaded', { name: t('files.file_plural', 'files') })}</p>
        <button type="button" className="bl-button" onClick={triggerFileUpload}>
          {t('files.uploadfiles', 'Upload Files')}
        </button>
      </div>
    );
  }

  const toggle = (file: ExtendedFile) => {
    if (isProcessing(file)) return;
    setSelected(selectedIds.has(file.id) ? selected.filter((entry) => entry.id !== file.id) : [...selected, file]);
  };
  const openFile = (file: ExtendedFile) => {
    if (isProcessing(file)) {
      showToast({
        variant: 'info',
        title: t('files.recordingTitle', 'Recording '),
        description: t('files.recordingBody', ' is not ready yet, come back later.'),
      });
    } else if (file.progress !== undefined && file.progress < 100) {
      showToast({
        variant: 'info',
        title: t('files.previewTitle', 'Preview'),
        description: t('files.previewBody', ' is not available yet'),
      });
    } else {
      setGallery(file.id, galleryCategory);
    }
  };
  const openFolder = (folder: FolderType) =>
    startTransition(() => navigate(`/${projectId ?? folder.project?.id}/files/${folder.id}`));
  const selectable = files.filter((file) => !isProcessing(file));
  const allSelected = selectable.length > 0 && selectable.every((file) => selectedIds.has(file.id));

  const renderEntry = (_: number, entry: Entry) =>
    entry.kind === 'folder' ? (
      <FolderItem
        folder={entry.folder}
        layout={layout}
        projectId={projectId}
        task={tasks.get(entry.folder.id)}
        onOpen={() => openFolder(entry.folder)}
        onDropFile={(item) => void moveDropped(item, { folder: entry.folder.id })}
      />
    ) : (
      <FileItem
        file={entry.file}
        layout={layout}
        selected={selectedIds.has(entry.file.id)}
        onToggle={() => toggle(entry.file)}
        onOpen={() => openFile(entry.file)}
        projectId={projectId}
        folderId={folderId}
        space={spaces.find((space) => space.id === entry.file.project?.id)}
        author={resolveUser(entry.file.author) as never}
        dragId={() => draggedFile(entry.file, selected).id}
      />
    );
  const drawn = { top: DRAWN_BEYOND_VIEW_PX, bottom: DRAWN_BEYOND_VIEW_PX };

  return (
    <div className="bl-files-view" data-testid="files-view" data-layout={layout}>
      {layout === 'grid' ? (
        scrollParent && (
          <VirtuosoGrid
            data={entries}
            customScrollParent={scrollParent}
            listClassName="bl-files-grid"
            increaseViewportBy={drawn}
            computeItemKey={entryKey}
            itemContent={renderEntry}
          />
        )
      ) : (
        <div className="bl-files-list" role="table" data-overview={!projectId || undefined}>
          <div className="bl-file-row bl-file-row--head" role="row">
            <span role="columnheader">
              <input
                type="checkbox"
                aria-label={t('files.selectAll', 'Select all')}
                checked={allSelected}
                onChange={() => setSelected(allSelected ? [] : selectable)}
              />
            </span>
            <span role="columnheader" />
            <span role="columnheader">{t('files.name', 'Name')}</span>
            <span role="columnheader">{t('files.shared', 'Shared')}</span>
            {!projectId && <span role="columnheader">{t('general.space', 'Space')}</span>}
            <span role="columnheader">{t('files.type', 'Type')}</span>
            <span role="columnheader">{t('files.date', 'Date')}</span>
            <span role="columnheader">{t('files.uploadedBy', 'Uploaded By')}</span>
            <span role="columnheader" />
          </div>
          {scrollParent && (
            <Virtuoso
              data={entries}
              customScrollParent={scrollParent}
              increaseViewportBy={drawn}
              computeItemKey={entryKey}
              itemContent={renderEntry}
            />
          )}
        </div>
      )}
      {hasMore && <div ref={sentinel} className="bl-files-more" aria-hidden="true" />}
    </div>
  );
}
