import './docs.css';
import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Menu } from '@/components/Dashboard/Layout/Menu';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { filterItems, matchesSearch, sortItems, useDisplay, type DisplayItem } from '@/hooks/tasks';
import { useParams } from '@/hooks/use-params-wrapper';
import { isLinkedDoc, useDocCreate, useDocData, useDocFolders } from '@/hooks/docs';
import { Doc } from './Doc';
import { DocMenu } from './DocMenu';
import { DocsMenuContent } from './DocsMenuContent';
import { DocsView } from './DocsView';
import { EmbeddedDoc } from './EmbeddedDoc';

const SKELETON_CARDS = 6;

/** The documents of a space, a folder or every space; with a document id, that document's page. */
export function DocsScreen() {
  const { t } = useTranslation('global');
  const { project, id, id2 } = useParams();
  const folderId = id;
  const { folders } = useDocFolders(project, folderId);
  const { filters, handleFilter } = useDisplay('doc', { spaceId: project, category: 'docs' });
  const { docs, loading, loadMoreDocs, hasMore } = useDocData({ projectId: project, folderId });
  const { setWorkspace } = useDocCreate();
  const [createOpen, setCreateOpen] = useState(false);
  const [contextAt, setContextAt] = useState<{ x: number; y: number } | null>(null);
  const [docMenuOpen, setDocMenuOpen] = useState(false);

  const visible = useMemo(
    () =>
      docs
        .filter((doc) => {
          const item = doc as unknown as DisplayItem;
          return filterItems(item, filters) && matchesSearch(item, filters.search);
        })
        .sort((a, b) => sortItems(a as unknown as DisplayItem, b as unknown as DisplayItem, filters)),
    [docs, filters],
  );
  const createDoc = () =>
    void setWorkspace({ variables: { id: generateCuid(), project: project ?? null, folder: folderId ?? null } });
  const openDoc = id2 ? (docs.find((doc) => doc.id === id2) ?? docs[0]) : undefined;

  return (
    <div
      className="docs-screen"
      onContextMenu={(event) => {
        if ((event.target as HTMLElement).closest('.doc-card, .bn-container')) return;
        event.preventDefault();
        setContextAt({ x: event.clientX, y: event.clientY });
      }}
    >
      <header className="docs-header">
        <span aria-hidden="true">📄</span>
        <h2>{t('docs.category')}</h2>
        <input
          className="docs-search"
          type="search"
          value={filters.search ?? ''}
          placeholder={t('docs.search')}
          onChange={(event) => handleFilter({ search: event.target.value })}
        />
        <span style={{ position: 'relative' }}>
          {openDoc ? (
            <>
              <button type="button" className="docs-header-button" aria-label="…" onClick={() => setDocMenuOpen(!docMenuOpen)}>
                …
              </button>
              <DocMenu
                doc={openDoc}
                projectId={project}
                folderId={folderId}
                tag="text-area"
                displayed
                onCreate={createDoc}
                open={docMenuOpen}
                onOpenChange={setDocMenuOpen}
              />
            </>
          ) : (
            <>
              <button
                type="button"
                className="docs-header-button"
                aria-label={t('docs.createnew')}
                onClick={() => setCreateOpen(!createOpen)}
              >
                +
              </button>
              <Menu open={createOpen} onClose={() => setCreateOpen(false)} placement="below-end">
                <DocsMenuContent onCreate={createDoc} onDone={() => setCreateOpen(false)} />
              </Menu>
            </>
          )}
        </span>
      </header>
      {contextAt && (
        <div style={{ position: 'fixed', left: contextAt.x, top: contextAt.y, zIndex: 50 }}>
          <Menu open onClose={() => setContextAt(null)}>
            <DocsMenuContent onCreate={createDoc} onDone={() => setContextAt(null)} />
          </Menu>
        </div>
      )}
      <div className="docs-body">
        {id2 ? (
          openDoc ? (
            isLinkedDoc(openDoc) ? (
              <EmbeddedDoc doc={openDoc} />
            ) : (
              <Doc key={openDoc.id} doc={openDoc} />
            )
          ) : (
            <div data-skeleton="" style={{ height: 200 }} />
          )
        ) : loading && docs.length === 0 ? (
          <div className="docs-grid">
            {Array.from({ length: SKELETON_CARDS }, (_, i) => (
              <div key={i} className="doc-card doc-card-placeholder" data-skeleton="" />
            ))}
          </div>
        ) : (
          <DocsView
            docs={visible}
            folders={folders}
            spaceId={project}
            folderId={folderId}
            loading={loading}
            hasMore={hasMore}
            loadMoreDocs={loadMoreDocs}
            onCreate={createDoc}
          />
        )}
      </div>
    </div>
  );
}
