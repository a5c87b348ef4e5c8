import { useRef, useState, type DragEvent, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_TAGS } from '@/js/queries';
import { useNavigate } from 'react-router-dom';
import type { Project } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useSpaceData, useSpacePosition } from '@/hooks/spaces';
import { useDropMove, useMoveDropTarget } from '@/hooks/files';
import { useParams } from '@/hooks/use-params-wrapper';
import { Avatar } from '../Avatar';
import { canExpandSpaces, expandedSpacesFor } from '../../dashboard-route';
import { SpaceMenu } from './SpaceMenu';

export interface NavigationMasterProps {
  previewCategory?: string;
  isPreview?: boolean;
}

const withCategory = (base: string, category: string | undefined) => (category ? `${base}/${category}` : base);

/** The space tree of the secondary panel. */
export function NavigationMaster({ previewCategory, isPreview = false }: NavigationMasterProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const params = useParams();
  const category = isPreview ? previewCategory : params.category;
  const { spaces, loading } = useSpaceData();
  const setModal = useDashboardStore((s) => s.setModal);
  const moveSpace = useSpacePosition();
  // The open set starts over whenever the route's space or screen changes.
  const routeKey = `${params.project ?? ''}/${params.category ?? ''}`;
  const [opened, setOpened] = useState<{ routeKey: string; ids: string[] } | null>(null);
  const expanded = opened && opened.routeKey === routeKey ? opened.ids : expandedSpacesFor(params.project, params.category);
  const [dragIndex, setDragIndex] = useState<number | null>(null);
  // Drag events can follow each other before a render; the source must not lag behind.
  const dragSource = useRef<number | null>(null);
  const [dropIndex, setDropIndex] = useState<number | null>(null);

  if (loading && spaces.length === 0) {
    return (
      <div className="bl-tree" aria-busy="true">
        {Array.from({ length: 5 }, (_, i) => (
          <div key={i} className="bl-tree-skeleton" />
        ))}
      </div>
    );
  }

  if (spaces.length === 0) {
    return (
      <div className="bl-tree-empty" data-testid="spaces-empty">
        <img src="/images/basiced/Noprojects.svg" alt="" width={96} />
        <p>
          {t('messages.empty-state-v1', 'Looks like no {{name}} were uploaded', { name: t('general.space_plural', 'Spaces') })}
        </p>
        <button type="button" className="bl-button" onClick={() => setModal('project')}>
          {t('general.createspace', 'New Space')}
        </button>
      </div>
    );
  }

  const toggle = (spaceId: string) => {
    if (!canExpandSpaces(category)) return;
    setOpened({
      routeKey,
      ids: expanded.includes(spaceId) ? expanded.filter((id) => id !== spaceId) : [...expanded, spaceId],
    });
  };

  const onDrop = (event: DragEvent, index: number) => {
    event.preventDefault();
    const source = dragSource.current;
    dragSource.current = null;
    setDragIndex(null);
    setDropIndex(null);
    if (source !== null) void moveSpace(spaces, source, index);
  };

  return (
    <nav
      className="bl-tree"
      aria-label={t('general.space_plural', 'Spaces')}
      onDragEnd={() => {
        dragSource.current = null;
        setDragIndex(null);
        setDropIndex(null);
      }}
    >
      <button
        type="button"
        className="bl-tree-row"
        data-selected={!params.project || undefined}
        data-testid="all-spaces"
        onClick={() => navigate(withCategory('/overview', params.category))}
      >
        <span className="bl-tree-icon" aria-hidden="true">
          ◫
        </span>
        {t('general.allspaces', 'All Spaces')}
      </button>
      {spaces.map((space, index) => (
        <SpaceRow
          key={space.id}
          space={space}
          selected={space.id === params.project}
          expanded={expanded.includes(space.id)}
          category={category}
          dragging={dragIndex === index}
          dropTarget={dropIndex === index && dragIndex !== index}
          onOpen={() => navigate(withCategory(`/${space.id}`, params.category))}
          onToggle={() => toggle(space.id)}
          onDragStart={() => {
            dragSource.current = index;
            setDragIndex(index);
          }}
          onDragOver={(event) => {
            if (dragSource.current === null) return;
            event.preventDefault();
            setDropIndex(index);
          }}
          onDrop={(event) => onDrop(event, index)}
        />
      ))}
    </nav>
  );
}

interface SpaceRowProps {
  space: Project;
  selected: boolean;
  expanded: boolean;
  category: string | undefined;
  dragging: boolean;
  dropTarget: boolean;
  onOpen(): void;
  onToggle(): void;
  onDragStart(): void;
  onDragOver(event: DragEvent): void;
  onDrop(event: DragEvent): void;
}

function SpaceRow(props: SpaceRowProps) {
  const { space, selected, expanded, category, dragging, dropTarget } = props;
  const [menu, setMenu] = useState<'context' | 'dropdownmenu' | null>(null);
  const personal = Boolean(space.isPersonal);
  // Files and documents dragged from the screens move to the space's top level.
  const { moveDropped } = useDropMove();
  const itemDrop = useMoveDropTarget(['File', 'Wall'], (item) => void moveDropped(item, { space: space.id }));
  const openMenu = (kind: 'context' | 'dropdownmenu') => (event: MouseEvent) => {
    event.preventDefault();
    event.stopPropagation();
    setMenu(kind);
  };
  return (
    <div className="bl-tree-space" data-space-id={space.id}>
      <div
        role="button"
        tabIndex={0}
        className="bl-tree-row"
        data-selected={selected || dropTarget || itemDrop.over || undefined}
        draggable={!personal}
        style={{ opacity: dragging ? 0.5 : 1 }}
        onClick={props.onOpen}
        onKeyDown={(event) => event.key === 'Enter' && props.onOpen()}
        onContextMenu={openMenu('context')}
        onDragStart={(event) => {
          event.dataTransfer.effectAllowed = 'move';
          event.dataTransfer.setData('text/plain', space.id);
          props.onDragStart();
        }}
        onDragOver={(event) => {
          props.onDragOver(event);
          itemDrop.handlers.onDragOver(event);
        }}
        onDragLeave={itemDrop.handlers.onDragLeave}
        onDrop={(event) => {
          itemDrop.handlers.onDrop(event);
          props.onDrop(event);
        }}
      >
        <button
          type="button"
          className="bl-tree-expander"
          aria-label="Expand"
          aria-expanded={expanded}
          disabled={!canExpandSpaces(category)}
          onClick={(event) => {
            event.stopPropagation();
            props.onToggle();
          }}
        >
          {expanded ? '▾' : '▸'}
        </button>
        {personal ? (
          <span className="bl-tree-icon" aria-hidden="true">
            ☺
          </span>
        ) : (
          <Avatar picture={space.logo} name={space.name} fallback="P" color={space.color} size={20} square />
        )}
        <span className="bl-tree-name" data-space-name="">
          {space.name}
        </span>
        {!personal && (
          <>
            <span className="bl-tree-grip" aria-hidden="true">
              ⋮⋮
            </span>
            <button type="button" className="bl-tree-more" aria-label="Space menu" onClick={openMenu('dropdownmenu')}>
              …
            </button>
          </>
        )}
      </div>
      {menu && <SpaceMenu menu={menu} project={space} open onClose={() => setMenu(null)} />}
      {expanded && <SpaceChildren space={space} category={category} />}
    </div>
  );
}

function SpaceChildren({ space, category }: { space: Project; category: string | undefined }) {
  if (category !== 'tasks') return <div className="bl-tree-children" data-category={category} data-space={space.id} />;
  return <SpaceLists space={space} />;
}

interface ListTag {
  id: string;
  name?: string | null;
}

function SpaceLists({ space }: { space: Project }) {
  const navigate = useNavigate();
  const { id } = useParams();
  const { data } = useQuery<{ getTags: ListTag[] | null }>(GET_TAGS, { variables: { project: space.id } });
  return (
    <div className="bl-tree-children" data-category="tasks" data-space={space.id}>
      {(data?.getTags ?? []).map((list) => (
        <button
          key={list.id}
          type="button"
          className="bl-tree-row bl-tree-child"
          data-selected={id === list.id || undefined}
          onClick={() => navigate(`/${space.id}/tasks/${list.id}`)}
        >
          {list.name}
        </button>
      ))}
      <button
        type="button"
        className="bl-tree-row bl-tree-child"
        data-selected={id === 'unassigned' || undefined}
        onClick={() => navigate(`/${space.id}/tasks/unassigned`)}
      >
        List Unassigned
      </button>
    </div>
  );
}
