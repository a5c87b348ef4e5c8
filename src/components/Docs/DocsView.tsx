import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { FolderType, WallType } from '@/js/types';
import { useDropMove, useMoveDropTarget } from '@/hooks/files';
import { DocCard } from './DocCard';

export interface DocsViewProps {
  docs: WallType[];
  folders: FolderType[];
  spaceId?: string;
  folderId?: string;
  loading: boolean;
  hasMore: boolean;
  loadMoreDocs(): Promise<boolean>;
  onCreate?: () => void;
}

const LOAD_AHEAD_PX = 400;

/** The grid of a level: its folders first, then its documents; more pages load near the end. */
export function DocsView({ docs, folders, spaceId, folderId, loading, hasMore, loadMoreDocs, onCreate }: DocsViewProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const scroller = useRef<HTMLDivElement>(null);

  // Pages are asked for when the end comes near, and while the content does not fill the view.
  useEffect(() => {
    const element = scroller.current;
    if (!element || !hasMore) return;
    const check = () => {
      if (element.scrollTop + element.clientHeight >= element.scrollHeight - LOAD_AHEAD_PX) void loadMoreDocs();
    };
    const timer = setTimeout(check, 150);
    element.addEventListener('scroll', check);
    return () => {
      clearTimeout(timer);
      element.removeEventListener('scroll', check);
    };
  }, [docs.length, hasMore, loading, loadMoreDocs]);

  if (!loading && docs.length === 0 && folders.length === 0) {
    return (
      <div className="docs-empty">
        <img src="/images/collages/Documents.svg" alt="" />
        <p>{t('messages.empty-state-v1', { name: t('docs.category').toLowerCase() })}</p>
        {onCreate && (
          <button type="button" className="docs-primary" onClick={onCreate}>
            {t('docs.createdoc')}
          </button>
        )}
      </div>
    );
  }
  return (
    <div ref={scroller} className="docs-grid-scroller">
      <div className="docs-grid">
        {folders.map((folder) => (
          <DocFolderCard
            key={folder.id}
            folder={folder}
            onOpen={() => {
              if (document.getElementById(`text-dashboard-${folder.id}`)?.isContentEditable) return;
              navigate(`/${spaceId ?? folder.project?.id}/docs/${folder.id}`);
            }}
          />
        ))}
        {docs.map((doc) => (
          <DocCard key={doc.id} doc={doc} spaceId={spaceId} folderId={folderId} showSpace={!spaceId} />
        ))}
        {loading && hasMore && <div className="doc-card doc-card-placeholder" data-skeleton="" />}
      </div>
    </div>
  );
}

/** A folder of documents: a click opens it; document cards dropped on it move into it. */
function DocFolderCard({ folder, onOpen }: { folder: FolderType; onOpen(): void }) {
  const { t } = useTranslation('global');
  const { moveDropped } = useDropMove();
  const { over, handlers } = useMoveDropTarget(['Wall'], (item) => void moveDropped(item, { folder: folder.id }));
  return (
    <div
      className="doc-card doc-folder"
      role="link"
      tabIndex={0}
      data-folder-id={folder.id}
      data-drop-target={over || undefined}
      onClick={onOpen}
      {...handlers}
    >
      <div className="doc-card-picture doc-folder-picture">📁</div>
      <div className="doc-card-body">
        <div id={`text-dashboard-${folder.id}`} className="doc-card-title">
          {folder.name}
        </div>
        <div className="doc-card-meta">{t('docs.folder')}</div>
      </div>
    </div>
  );
}
