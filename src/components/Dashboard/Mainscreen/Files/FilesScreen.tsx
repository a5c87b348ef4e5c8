import { useCallback, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { ExtendedFile } from '@/js/types';
import { useFileDataFiles } from '@/hooks/files';
import { useFolderDataFolders } from '@/hooks/folders';
import { differsFromDefaults, useDisplay } from '@/hooks/tasks';
import { useParams } from '@/hooks/use-params-wrapper';
import { BlFolder, BlGrid, BlList, BlPlus } from '@/tessera';
import { Menu } from '@/components/Dashboard/Layout/Menu';
import { DragDropZone } from '@/components/files/DragDropZone';
import { FilesBulkActions } from './FilesBulkActions';
import { FilesMenuContent } from './FilesMenu';
import { FilesView } from './FilesView';
import '@/components/files/files.css';

const NO_FILES: ExtendedFile[] = [];
const FILTERS = ['all', 'media', 'document', 'photo', 'video', 'pdf', 'story'] as const;
const ORDERS = ['default', 'name', 'type', 'uploaded', 'shared'] as const;

function Skeletons({ grid }: { grid: boolean }) {
  return (
    <div className={grid ? 'bl-files-grid' : 'bl-files-list'} aria-busy="true" data-testid="files-loading">
      {Array.from({ length: 6 }, (_, index) => (
        <div key={index} className={grid ? 'bl-skeleton bl-skeleton--card' : 'bl-skeleton bl-skeleton--row'} />
      ))}
    </div>
  );
}

/** The files screen of a space, a folder, or of all spaces. */
export function FilesScreen() {
  const { t } = useTranslation('global');
  const { project, id } = useParams();
  const projectId = project ?? null;
  const folderId = projectId ? (id ?? null) : null;
  const { filters, defaultFilters, handleFilter } = useDisplay('file', { spaceId: projectId, category: 'files' });
  const { files, loading, hasMore, filesError, refetchFiles, loadMoreFiles } = useFileDataFiles({ projectId, folderId, filters });
  const { folders } = useFolderDataFolders({ projectId, folderId, type: 'files', filters });
  // The selection belongs to one folder: another folder or space starts with none.
  const scopeKey = `${projectId}/${folderId}`;
  const [selection, setSelection] = useState<{ key: string; files: ExtendedFile[] }>({ key: scopeKey, files: [] });
  const selected = selection.key === scopeKey ? selection.files : NO_FILES;
  const setSelected = useCallback((files: ExtendedFile[]) => setSelection({ key: scopeKey, files }), [scopeKey]);
  const [menu, setMenu] = useState<{ x: number; y: number } | 'button' | null>(null);
  const [displayOpen, setDisplayOpen] = useState(false);
  const grid = filters.grid;
  const [body, setBody] = useState<HTMLDivElement | null>(null);

  const onContextMenu = (event: MouseEvent<HTMLDivElement>) => {
    if ((event.target as Element).closest('[data-testid="file-item"], [data-testid="folder-item"]')) return;
    event.preventDefault();
    setMenu({ x: event.clientX, y: event.clientY });
  };

  return (
    <DragDropZone className="bl-files" data-screen="files" data-testid="files-screen" onContextMenu={onContextMenu}>
      <header className="bl-files__header">
        <BlFolder size={18} />
        <h1>{t('files.title', 'Files')}</h1>
        <input
          type="search"
          className="bl-files__search"
          data-testid="files-search"
          placeholder={t('files.search', 'Search files')}
          value={filters.search}
          onChange={(event) => handleFilter({ search: event.target.value })}
        />
        <span className="bl-files__anchor">
          <button
            type="button"
            aria-label={t('files.create', 'Create')}
            data-testid="files-create"
            onClick={() => setMenu(menu ? null : 'button')}
          >
            <BlPlus size={16} />
          </button>
          <Menu
            open={menu !== null}
            onClose={() => setMenu(null)}
            placement="below-end"
            style={menu && menu !== 'button' ? { position: 'fixed', top: menu.y, left: menu.x, right: 'auto' } : undefined}
          >
            <FilesMenuContent projectId={projectId} folderId={folderId} close={() => setMenu(null)} />
          </Menu>
        </span>
        <span className="bl-files__anchor">
          <button type="button" data-testid="files-display" onClick={() => setDisplayOpen(!displayOpen)}>
            {t('general.display', 'Display')}
            {differsFromDefaults(filters, defaultFilters) && <span className="bl-dot" aria-hidden="true" />}
          </button>
          <Menu open={displayOpen} onClose={() => setDisplayOpen(false)} placement="below-end">
            <div className="bl-display-row">
              <button type="button" aria-pressed={grid} onClick={() => handleFilter({ grid: true })}>
                <BlGrid size={14} /> {t('files.grid', 'Grid')}
              </button>
              <button type="button" aria-pressed={!grid} onClick={() => handleFilter({ grid: false })}>
                <BlList size={14} /> {t('files.list', 'List')}
              </button>
            </div>
            <label className="bl-display-field">
              {t('files.filterBy', 'Filter')}
              <select value={filters.filter} onChange={(event) => handleFilter({ filter: event.target.value })}>
                {FILTERS.map((value) => (
                  <option key={value} value={value}>
                    {t(`files.filters.${value}`)}
                  </option>
                ))}
              </select>
            </label>
            <label className="bl-display-field">
              {t('files.orderBy', 'Order')}
              <select value={filters.order} onChange={(event) => handleFilter({ order: event.target.value })}>
                {ORDERS.map((value) => (
                  <option key={value} value={value}>
                    {t(`files.orders.${value}`)}
                  </option>
                ))}
              </select>
            </label>
            <button
              type="button"
              className="bl-menu-item"
              onClick={() => handleFilter({ ...defaultFilters, search: filters.search })}
            >
              {t('general.reset', 'Reset')}
            </button>
          </Menu>
        </span>
      </header>
      <div className="bl-files__body" ref={setBody}>
        {filesError ? (
          <div className="bl-files-error" role="alert" data-testid="files-error">
            <img src="/images/background/oops.webp" alt="" />
            <h2>{t('files.errorTitle', 'Oops! Something went wrong.')}</h2>
            <p>
              {t(
                'files.errorBody',
                'Please try again in a few moments. If the problem persists, please contact our support team.',
              )}
            </p>
            <button type="button" className="bl-button" onClick={() => void refetchFiles()}>
              {t('errors.tryAgain', 'Try again')}
            </button>
          </div>
        ) : loading && files.length === 0 ? (
          <Skeletons grid={grid} />
        ) : (
          <FilesView
            files={files}
            folders={folders}
            layout={grid ? 'grid' : 'list'}
            loading={loading}
            hasMore={hasMore}
            loadMore={loadMoreFiles}
            projectId={projectId}
            folderId={folderId}
            selected={selected}
            setSelected={setSelected}
            scrollParent={body}
          />
        )}
      </div>
      <FilesBulkActions selected={selected} setSelected={setSelected} projectId={projectId} folderId={folderId} />
    </DragDropZone>
  );
}

export default FilesScreen;
