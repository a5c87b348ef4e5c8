import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { WallType } from '@/js/types';
import { docPath, getGoogleDocIcon, timeDiff, useDocUpdate } from '@/hooks/docs';
import { DOC_DRAG_TYPE } from '@/hooks/files';
import { DocMenu } from './DocMenu';
import { EmojiButton } from './EmojiButton';

const GOOGLE_ICONS = { document: '📘', spreadsheet: '📗', presentation: '📙' } as const;

/** The stock picture of a document without a cover: one of three, fixed by its id. */
export function stockBackground(id: string): string {
  const n = (id.charCodeAt(id.length - 1) % 3) + 1;
  return `/images/backgrounds/background_${n}.png`;
}

export function DocCard({
  doc,
  spaceId,
  folderId,
  showSpace,
}: {
  doc: WallType;
  spaceId?: string;
  folderId?: string;
  showSpace?: boolean;
}) {
  const { t, i18n } = useTranslation('global');
  const navigate = useNavigate();
  const { ediDoc } = useDocUpdate();
  const [menuOpen, setMenuOpen] = useState(false);
  const google = getGoogleDocIcon(doc.description);
  const titleId = `text-dashboard-${doc.id}`;
  const open = () => {
    if (document.getElementById(titleId)?.isContentEditable) return;
    navigate(docPath(spaceId ?? doc.project?.id, doc.folder?.id, doc.id));
  };
  return (
    <div
      className={`doc-card${menuOpen ? ' doc-card-active' : ''}`}
      data-doc-id={doc.id}
      role="link"
      tabIndex={0}
      draggable
      onDragStart={(event) => {
        event.dataTransfer.effectAllowed = 'move';
        event.dataTransfer.setData(DOC_DRAG_TYPE, doc.id);
      }}
      onClick={open}
      onKeyDown={(event) => event.key === 'Enter' && open()}
      onContextMenu={(event) => {
        event.preventDefault();
        setMenuOpen(true);
      }}
    >
      <div className="doc-card-picture">
        {google ? (
          <span className="doc-card-google">{GOOGLE_ICONS[google]}</span>
        ) : (
          <img src={doc.cover || stockBackground(doc.id)} alt="" />
        )}
      </div>
      <div className="doc-card-body">
        {google ? (
          <span>{GOOGLE_ICONS[google]}</span>
        ) : (
          <EmojiButton emoji={doc.emoji} size={18} onPick={(emoji) => void ediDoc({ variables: { wall: doc.id, emoji } })} />
        )}
        <div className="doc-card-text">
          <div id={titleId} className="doc-card-title">
            {doc.title || t('docs.untitled')}
          </div>
          <div className="doc-card-meta">
            {showSpace && doc.project?.name && (
              <button
                type="button"
                className="doc-card-space"
                onClick={(event) => {
                  event.stopPropagation();
                  navigate(`/${doc.project?.id}`);
                }}
              >
                {doc.project.name}
              </button>
            )}
            {t('docs.lastupdate')} {doc.updatedAt ? timeDiff(doc.updatedAt, t, undefined, i18n.language) : ''}
          </div>
        </div>
        <span className="doc-card-more" onClick={(event) => event.stopPropagation()}>
          <button type="button" aria-label="…" disabled={!doc.id} onClick={() => setMenuOpen(!menuOpen)}>
            …
          </button>
          <DocMenu doc={doc} projectId={spaceId} folderId={folderId} tag={titleId} open={menuOpen} onOpenChange={setMenuOpen} />
        </span>
      </div>
    </div>
  );
}
