import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { FilterType } from '@/js/types';
import { useCollapsedColumnsStore, useTaskBoardStore, PERSONAL_SPACE_KEY } from '@/components/stores';
import { columnTitle, emptyStatePicture, useTaskStateDelete, useTaskStateUpdate, type TaskColumn } from '@/hooks/states';
import { useColumnTasks } from '@/hooks/tasks';
import { ColumnMenu } from './ColumnMenu';
import { ColumnTitle } from './ColumnTitle';
import { StateIcon } from './StateIcon';
import { TaskItem } from './TaskItem';
import { columnVariable } from './column-variable';
import { useNearViewport } from './use-near-viewport';

export interface TaskColumnViewProps {
  column: TaskColumn;
  spaceId: string | null;
  listId: string | null;
  settings: FilterType;
  statesInSpace: number;
}

const LOAD_MORE_DISTANCE = 200;

function Placeholders({ count, view }: { count: number; view: 'card' | 'row' }) {
  return (
    <>
      {Array.from({ length: count }, (_, index) => (
        <div key={index} className={`bl-placeholder bl-placeholder--${view}`} data-testid="task-placeholder" />
      ))}
    </>
  );
}

/** One column of the board, or one section of the list, loading its own tasks page by page. */
export function TaskColumnView({ column, spaceId, listId, settings, statesInSpace }: TaskColumnViewProps) {
  const { t } = useTranslation('global');
  const board = settings.grid;
  const isSection = settings.group === 'section';
  const spaceKey = spaceId ?? PERSONAL_SPACE_KEY;
  const collapsed = useCollapsedColumnsStore((state) => board && (state.collapsedByProject[spaceKey]?.has(column.id) ?? false));
  const setCollapsed = useCollapsedColumnsStore((state) => state.setCollapsed);
  const rootRef = useRef<HTMLDivElement>(null);
  const near = useNearViewport(rootRef, 300);
  const { tasks, rawTasks, loading, loadingMore, hasMore, loadMore } = useColumnTasks(
    spaceId,
    columnVariable(settings.group, column),
    listId,
    settings,
    !near || collapsed,
    collapsed,
  );
  const [menuOpen, setMenuOpen] = useState(false);
  const [editing, setEditing] = useState(false);
  const [open, setOpen] = useState(true);
  const { updateState } = useTaskStateUpdate(spaceId);
  const { handleDeleteState } = useTaskStateDelete();

  // A section reopens whenever tasks arrive in it.
  const [lastCount, setLastCount] = useState(tasks.length);
  if (lastCount !== tasks.length) {
    setLastCount(tasks.length);
    if (tasks.length > 0 && !open) setOpen(true);
  }

  const updateColumnSubtaskCounts = useTaskBoardStore((state) => state.updateColumnSubtaskCounts);
  useEffect(() => {
    // Read at drop time by dragging; changed in place so that no card redraws for it.
    useTaskBoardStore.getState().columnTasks[column.id] = rawTasks;
    updateColumnSubtaskCounts(column.id, rawTasks);
  }, [column.id, rawTasks, updateColumnSubtaskCounts]);
  useEffect(
    () => () => {
      delete useTaskBoardStore.getState().columnTasks[column.id];
      useTaskBoardStore.getState().updateColumnSubtaskCounts(column.id, []);
    },
    [column.id],
  );

  const bodyRef = useRef<HTMLDivElement>(null);
  const frame = useRef<number | null>(null);
  // At most once per frame; a column whose cards do not fill it counts as scrolled to its end.
  const latestLoadMore = useRef(loadMore);
  useEffect(() => {
    latestLoadMore.current = loadMore;
  }, [loadMore]);
  const checkNearEnd = useCallback(() => {
    if (frame.current !== null) return;
    frame.current = requestAnimationFrame(() => {
      frame.current = null;
      const body = bodyRef.current;
      if (body && body.scrollHeight - body.scrollTop - body.clientHeight <= LOAD_MORE_DISTANCE) void latestLoadMore.current();
    });
  }, []);
  useEffect(() => {
    if (board && hasMore && !loadingMore) checkNearEnd();
  }, [board, hasMore, loadingMore, rawTasks.length, checkNearEnd]);
  useEffect(() => () => void (frame.current !== null && cancelAnimationFrame(frame.current)), []);

  const title = columnTitle(column.value);
  let titleText = title.key ? t(title.key, title.text) : title.text;
  if (column.value === 'overdue' && !spaceId) titleText = `${titleText} (${t('taskmanagement.last2months', 'Last 2 Months')})`;
  const waiting = !near || loading;

  const menu = menuOpen && (
    <ColumnMenu
      isSection={isSection}
      boardView={board}
      collapsed={collapsed}
      onClose={() => setMenuOpen(false)}
      onToggleCollapsed={() => setCollapsed(spaceKey, column.id, !collapsed)}
      onRename={() => setEditing(true)}
      onIcon={(icon) => void updateState({ state: column.id, icon }).catch((error: unknown) => console.error(error))}
      onDelete={() => handleDeleteState(column, statesInSpace)}
    />
  );
  const menuButton = (
    <button
      type="button"
      className="bl-column__menu-button"
      aria-label="Column menu"
      data-testid="column-menu"
      onClick={() => setMenuOpen((value) => !value)}
    >
      …
    </button>
  );
  const openMenu = (event: React.MouseEvent) => {
    event.preventDefault();
    setMenuOpen(true);
  };

  if (collapsed) {
    return (
      <div className="bl-column bl-column--collapsed" data-testid="task-column" data-column-id={column.id} ref={rootRef}>
        {menuButton}
        {menu}
        <span className="bl-column__vertical-title">{titleText}</span>
        <span className="bl-column__count">{tasks.length}</span>
      </div>
    );
  }

  const header = (
    <div className="bl-column__header">
      {!board && (
        <button type="button" className="bl-column__toggle" aria-expanded={open} onClick={() => setOpen((value) => !value)}>
          {open ? '▾' : '▸'}
        </button>
      )}
      <StateIcon icon={column.icon} />
      <ColumnTitle
        key={`${titleText}-${editing}`}
        stateId={column.id}
        text={titleText}
        editing={editing}
        onContextMenu={openMenu}
        onCancel={() => setEditing(false)}
        onSave={(value) => {
          setEditing(false);
          updateState({ state: column.id, value }).catch((error: unknown) => console.error(error));
        }}
      />
      <span className="bl-column__count" data-testid="column-count">
        {tasks.length}
      </span>
      <span className="bl-task-row__fill" />
      {menuButton}
      {menu}
    </div>
  );

  const empty = !waiting && tasks.length === 0 && (
    <div className="bl-column__empty">
      <img src={emptyStatePicture(column.position)} alt="" />
      <p>
        {t('taskmanagement.emptystate', {
          state: titleText,
          defaultValue: 'There are no tasks in {{state}} at the moment',
        })}
      </p>
    </div>
  );

  if (board) {
    return (
      <div className="bl-column" data-testid="task-column" data-column-id={column.id} ref={rootRef}>
        {header}
        <div className="bl-column__body" onScroll={checkNearEnd} ref={bodyRef} data-testid="column-body">
          {waiting ? (
            <Placeholders count={5} view="card" />
          ) : (
            tasks.map((task) => <TaskItem key={task.id} task={task} view="card" showSpace={!spaceId} />)
          )}
          {loadingMore && <Placeholders count={1} view="card" />}
          {empty}
        </div>
      </div>
    );
  }

  return (
    <div className="bl-section" data-testid="task-column" data-column-id={column.id} ref={rootRef}>
      {header}
      {open && (
        <div className="bl-section__body">
          {tasks.length > 0 && (
            <div className="bl-section__headings">
              <span className="bl-task-row__fill" />
              {!spaceId && <span className="bl-task-row__w350">{t('general.space', 'Space')}</span>}
              <span className="bl-task-row__w450">{t('general.assignees', 'Assignees')}</span>
              <span className="bl-task-row__w500">{t('general.priority', 'Priority')}</span>
              <span className="bl-task-row__w600">{t('general.duedate', 'Due Date')}</span>
            </div>
          )}
          {waiting ? (
            <Placeholders count={5} view="row" />
          ) : (
            tasks.map((task) => <TaskItem key={task.id} task={task} view="row" showSpace={!spaceId} />)
          )}
          {loadingMore && <Placeholders count={3} view="row" />}
          {hasMore && !loadingMore && !waiting && (
            <button type="button" className="bl-section__more" data-testid="load-more" onClick={() => void loadMore()}>
              {t('general.loadmore', 'Load more')}
            </button>
          )}
          {empty}
        </div>
      )}
    </div>
  );
}
