import { memo, useCallback, useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { useTranslation } from 'react-i18next';
import { Virtuoso } from 'react-virtuoso';
import { useDroppable } from '@dnd-kit/core';
import { SortableContext, useSortable, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { FilterType, Task } from '@/js/types';
import { useCollapsedColumnsStore, useTaskBoardStore, PERSONAL_SPACE_KEY } from '@/components/stores';
import { columnTitle, emptyStatePicture, useTaskStateDelete, useTaskStateUpdate, type TaskColumn } from '@/hooks/states';
import { useColumnTasks } from '@/hooks/tasks';
import { ColumnMenu } from './ColumnMenu';
import { ColumnTitle } from './ColumnTitle';
import { QuickAdd } from './QuickAdd';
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
  /** Makes a task from the column's quick-add field. */
  onQuickAdd(column: TaskColumn, name: string, loaded: readonly Task[]): void;
  /** The list view's scrolling element, which the sections' rows are measured against. */
  scrollParent?: HTMLElement | null;
  /** Handed to the column's header so that the whole column can be dragged by it. */
  dragHandle?: DragHandle;
}

export interface DragHandle {
  ref(element: HTMLElement | null): void;
  props: Record<string, unknown>;
}

/** Data every draggable and drop target of the board carries, read when a drag ends. */
export type BoardDragData =
  | { type: 'task'; columnId: string; index: number; task: Task }
  | { type: 'column-body'; columnId: string }
  | { type: 'state'; columnId: string };

const SortableTask = memo(function SortableTask(props: {
  task: Task;
  index: number;
  columnId: string;
  view: 'card' | 'row';
  showSpace: boolean;
}) {
  const { task, index, columnId, view, showSpace } = props;
  const data: BoardDragData = { type: 'task', columnId, index, task };
  const { setNodeRef, attributes, listeners, transform, transition, isDragging } = useSortable({ id: task.id, data });
  const style: CSSProperties = { transform: CSS.Translate.toString(transform), transition };
  return (
    <div
      ref={setNodeRef}
      style={style}
      className={`${view === 'card' ? 'bl-column__item' : ''} ${isDragging ? 'bl-dragging' : ''}`}
      {...attributes}
      {...listeners}
    >
      <TaskItem task={task} view={view} showSpace={showSpace} />
    </div>
  );
});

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
export function TaskColumnView(props: TaskColumnViewProps) {
  const { column, spaceId, listId, settings, statesInSpace, onQuickAdd, scrollParent, dragHandle } = props;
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
  const [adding, setAdding] = useState(false);
  const dropData: BoardDragData = { type: 'column-body', columnId: column.id };
  const { setNodeRef: setDropRef, isOver } = useDroppable({ id: `body:${column.id}`, data: dropData });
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
    updateColumnSubtaskCounts(column.id, rawTasks);
  }, [column.id, rawTasks, updateColumnSubtaskCounts]);
  useEffect(() => {
    // The tasks as shown, read at drop time; changed in place so that no card redraws for it.
    useTaskBoardStore.getState().columnTasks[column.id] = tasks;
  }, [column.id, tasks]);
  useEffect(
    () => () => {
      delete useTaskBoardStore.getState().columnTasks[column.id];
      useTaskBoardStore.getState().updateColumnSubtaskCounts(column.id, []);
    },
    [column.id],
  );

  const bodyRef = useRef<HTMLElement | null>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  // Until the list has measured its first cards, the scroller's height says nothing.
  const [measured, setMeasured] = useState(false);
  const onListHeight = useCallback((height: number) => height > 0 && setMeasured(true), []);
  const onScroller = useCallback(
    (element: HTMLElement | Window | null) => setScroller(element instanceof HTMLElement ? element : null),
    [],
  );
  // A new object on every render would make the list rebuild its parts each time.
  const listParts = useMemo(() => ({ Footer: loadingMore ? LoadingCard : undefined }), [loadingMore]);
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
    if (board && hasMore && !loadingMore && scroller && measured) checkNearEnd();
  }, [board, hasMore, loadingMore, rawTasks.length, checkNearEnd, scroller, measured]);
  useEffect(() => () => void (frame.current !== null && cancelAnimationFrame(frame.current)), []);
  useEffect(() => {
    bodyRef.current = scroller;
    if (!scroller) return;
    scroller.addEventListener('scroll', checkNearEnd, { passive: true });
    return () => scroller.removeEventListener('scroll', checkNearEnd);
  }, [scroller, checkNearEnd]);
  const taskIds = useMemo(() => tasks.map((task) => task.id), [tasks]);
  // The column draws again whenever the board's drag state changes, which happens each time a
  // card scrolls into view and registers as a drop target; the card list itself only changes
  // with its tasks.
  const showSpace = !spaceId;
  const boardCards = useMemo(
    () =>
      board &&
      tasks.length > 0 && (
        <Virtuoso
          className="bl-column__scroller"
          data-testid="column-body"
          data={tasks}
          increaseViewportBy={400}
          scrollerRef={onScroller}
          totalListHeightChanged={onListHeight}
          computeItemKey={(_, task) => task.id}
          itemContent={(index, task) => (
            <SortableTask task={task} index={index} columnId={column.id} view="card" showSpace={showSpace} />
          )}
          components={listParts}
        />
      ),
    [board, tasks, onScroller, onListHeight, column.id, showSpace, listParts],
  );
  const quickAdd = (
    <QuickAdd icon={column.icon} open={adding} onOpenChange={setAdding} onAdd={(name) => onQuickAdd(column, name, rawTasks)} />
  );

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
    <div className="bl-column__header" ref={dragHandle?.ref} {...dragHandle?.props}>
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
      {isSection && (
        <button
          type="button"
          className="bl-column__menu-button"
          aria-label={t('task_actions.quick_task', 'Quick Task')}
          data-testid="column-add"
          onClick={() => setAdding(true)}
        >
          +
        </button>
      )}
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
      <div
        className={`bl-column ${isOver ? 'bl-column--over' : ''}`}
        data-testid="task-column"
        data-column-id={column.id}
        ref={rootRef}
      >
        {header}
        <SortableContext id={column.id} items={taskIds} strategy={verticalListSortingStrategy}>
          <div className="bl-column__drop" ref={setDropRef}>
            {waiting ? <Placeholders count={5} view="card" /> : tasks.length > 0 ? boardCards : empty}
          </div>
        </SortableContext>
        {quickAdd}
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
          <SortableContext id={column.id} items={taskIds} strategy={verticalListSortingStrategy}>
            <div className="bl-section__drop" ref={setDropRef}>
              {waiting ? (
                <Placeholders count={5} view="row" />
              ) : (
                tasks.length > 0 && (
                  <Virtuoso
                    data={tasks}
                    customScrollParent={scrollParent ?? undefined}
                    increaseViewportBy={400}
                    computeItemKey={(_, task) => task.id}
                    itemContent={(index, task) => (
                      <SortableTask task={task} index={index} columnId={column.id} view="row" showSpace={!spaceId} />
                    )}
                  />
                )
              )}
            </div>
          </SortableContext>
          {loadingMore && <Placeholders count={3} view="row" />}
          {hasMore && !loadingMore && !waiting && (
            <button type="button" className="bl-section__more" data-testid="load-more" onClick={() => void loadMore()}>
              {t('general.loadmore', 'Load more')}
            </button>
          )}
          {empty}
          {quickAdd}
        </div>
      )}
    </div>
  );
}

function LoadingCard() {
  return <Placeholders count={1} view="card" />;
}
