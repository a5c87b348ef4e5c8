import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ExtendedFile, FolderType, Project, User } from '@/js/types';
import {
  FILE_DRAG_TYPE,
  draggedItem,
  draggedKinds,
  isProcessing,
  srcType,
  typeFile,
  typeLabel,
  type DraggedItem,
} from '@/hooks/files';
import { BlFolder, BlLink } from '@/tessera';
import { formatRelativeTime } from '@/utils/helpers/locale-format';
import { FileMenu } from './FileMenu';
import { FolderMenu } from './FolderMenu';

export interface FileItemProps {
  file: ExtendedFile;
  layout: 'grid' | 'list';
  selected: boolean;
  onToggle(): void;
  onOpen(): void;
  projectId?: string | null;
  folderId?: string | null;
  /** The file's space, shown in the list when no space is selected. */
  space?: Project;
  author?: User;
  /** The id of the file a drag of this card moves. */
  dragId(): string;
}

function Thumbnail({ file, large }: { file: ExtendedFile; large: boolean }) {
  const media = (file.type ?? '').includes('image') || (file.type ?? '').includes('video');
  const picture = media ? (file.base64 ?? ((file.type ?? '').includes('image') ? file.url : null)) : null;
  if (picture) return <img className="bl-file__thumb" src={picture} alt="" loading="lazy" decoding="async" />;
  return (
    <img
      className="bl-file__doc"
      src={srcType(file.type)}
      alt=""
      loading="lazy"
      style={large ? { maxWidth: 64, maxHeight: 64 } : undefined}
    />
  );
}

function SpaceBadge({ space }: { space?: Project }) {
  if (!space) return <span className="bl-space-badge" />;
  if (space.logo) return <img className="bl-space-badge" src={space.logo} alt={space.name ?? ''} />;
  return (
    <span className="bl-space-badge" style={{ background: space.color ?? '#abb9bc' }} title={space.name ?? ''}>
      {(space.name ?? '').charAt(0).toUpperCase()}
    </span>
  );
}

/** One file as a card (grid) or a row (list). */
export function FileItem({
  file,
  layout,
  selected,
  onToggle,
  onOpen,
  projectId,
  folderId,
  space,
  author,
  dragId,
}: FileItemProps) {
  const { t, i18n } = useTranslation('global');
  const [menuOpen, setMenuOpen] = useState(false);
  const processing = isProcessing(file);
  const labelId = `text-dashboard-${file.id}`;
  const box = (
    <input
      type="checkbox"
      className="bl-file__select"
      checked={selected}
      disabled={processing}
      aria-label={file.name ?? ''}
      onClick={(event) => event.stopPropagation()}
      onChange={onToggle}
    />
  );
  const menu = (
    <FileMenu
      file={file}
      projectId={projectId}
      folderId={folderId}
      tag={labelId}
      open={menuOpen}
      onOpenChange={setMenuOpen}
      disabled={processing || !file.id}
    />
  );
  const common = {
    'data-testid': 'file-item',
    'data-file-id': file.id,
    'data-selected': selected || undefined,
    'data-menu-open': menuOpen || undefined,
    onClick: onOpen,
    draggable: !processing,
    onDragStart: (event: React.DragEvent) => {
      event.dataTransfer.setData(FILE_DRAG_TYPE, dragId());
      event.dataTransfer.effectAllowed = 'move';
    },
    onContextMenu: (event: React.MouseEvent) => {
      if (processing || !file.id) return;
      event.preventDefault();
      setMenuOpen(true);
    },
  };
  const when = formatRelativeTime(file.createdAt, i18n.language);
  if (layout === 'grid') {
    return (
      <div className="bl-file-card" {...common}>
        {box}
        <div className="bl-file-card__picture">
          <Thumbnail file={file} large />
        </div>
        <div className="bl-file-card__footer">
          <span id={labelId} className="bl-file__name">
            {file.name}
          </span>
          {menu}
        </div>
        <span className="bl-muted">
          {[typeFile(file.type) === 'unknown' ? 'Unknown' : typeFile(file.type), when].filter(Boolean).join(' · ')}
        </span>
      </div>
    );
  }
  return (
    <div className="bl-file-row" role="row" {...common}>
      <span role="cell">{box}</span>
      <span role="cell" className="bl-file-row__icon">
        <Thumbnail file={file} large={false} />
      </span>
      <span role="cell" className="bl-file-row__name">
        <span id={labelId} className="bl-file__name">
          {file.name}
        </span>
      </span>
      <span role="cell">{file.shared && <BlLink size={14} aria-label={t('files.shared', 'Shared')} />}</span>
      {!projectId && (
        <span role="cell">
          <SpaceBadge space={space} />
        </span>
      )}
      <span role="cell">{typeLabel(file)}</span>
      <span role="cell" className="bl-muted">
        {when}
      </span>
      <span role="cell" className="bl-file-row__author">
        {author?.profileImg ? (
          <img className="bl-avatar bl-avatar--small" src={author.profileImg} alt="" />
        ) : (
          <span className="bl-avatar bl-avatar--small">{(author?.firstname ?? 'U').charAt(0).toUpperCase()}</span>
        )}
        {[author?.firstname, author?.lastname].filter(Boolean).join(' ')}
      </span>
      <span role="cell">{menu}</span>
    </div>
  );
}

export interface FolderItemProps {
  folder: FolderType;
  layout: 'grid' | 'list';
  projectId?: string | null;
  /** A task of the space whose folder this is. */
  task?: { name?: string | null; logo?: string | null; color?: string | null };
  onOpen(): void;
  /** A file card dropped on the folder. */
  onDropFile(file: DraggedItem): void;
}

const carriesFile = (event: React.DragEvent) => draggedKinds(Array.from(event.dataTransfer.types)).includes('File');

/** One folder as a card or a row: never selected; a click opens it; file cards can be dropped on it. */
export function FolderItem({ folder, layout, projectId, task, onOpen, onDropFile }: FolderItemProps) {
  const { t } = useTranslation('global');
  const [menuOpen, setMenuOpen] = useState(false);
  const [hovered, setHovered] = useState(false);
  const labelId = `text-dashboard-${folder.id}`;
  const icon = (
    <span className="bl-folder__icon">
      <BlFolder size={layout === 'grid' ? 40 : 20} />
      {task && (
        <span className="bl-folder__task" style={{ background: task.color ?? '#abb9bc' }}>
          {task.logo ?? (task.name ?? '').slice(0, 2)}
        </span>
      )}
    </span>
  );
  const open = (event: React.MouseEvent) => {
    if ((event.target as HTMLElement).closest('[data-editing]')) return;
    onOpen();
  };
  return (
    <div
      className={layout === 'grid' ? 'bl-file-card bl-folder' : 'bl-file-row bl-folder'}
      role={layout === 'list' ? 'row' : undefined}
      data-testid="folder-item"
      data-folder-id={folder.id}
      data-menu-open={menuOpen || undefined}
      data-drop-target={hovered || undefined}
      onClick={open}
      onDragOver={(event) => {
        if (!carriesFile(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'move';
        setHovered(true);
      }}
      onDragLeave={() => setHovered(false)}
      onDrop={(event) => {
        setHovered(false);
        if (!carriesFile(event)) return;
        event.preventDefault();
        const item = draggedItem(event.dataTransfer);
        if (item?.type === 'File') onDropFile(item);
      }}
      onContextMenu={(event) => {
        event.preventDefault();
        setMenuOpen(true);
      }}
    >
      {layout === 'list' && <span role="cell" />}
      <span role={layout === 'list' ? 'cell' : undefined} className={layout === 'grid' ? 'bl-file-card__picture' : undefined}>
        {icon}
      </span>
      <span role={layout === 'list' ? 'cell' : undefined} className="bl-file-row__name">
        <span id={labelId} className="bl-file__name">
          {folder.name}
        </span>
      </span>
      <span className="bl-muted">{t('files.folder', 'folder')}</span>
      <FolderMenu folder={folder} project={projectId} tag={labelId} category="files" open={menuOpen} onOpenChange={setMenuOpen} />
    </div>
  );
}
