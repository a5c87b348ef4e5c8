import { useCallback, useEffect, useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import type { Project, Task, User } from '@/js/types';
import { useDashboardStore, useTaskBoardStore } from '@/components/stores';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useSpaceData } from '@/hooks/spaces';
import { useTaskColumns, useTaskStateCreate, type TaskColumn } from '@/hooks/states';
import {
  quickAddVariables,
  rcolor,
  useDisplay,
  useTagData,
  useTaskCreate,
  useTaskDialogs,
  useTaskMoveProject,
  useTaskUpdate,
} from '@/hooks/tasks';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import { useDialog } from '@/tessera';
import { BoardDnd } from './BoardDnd';
import { DisplayMenu } from './DisplayMenu';
import { TaskActionsContext, type TaskActions } from './task-actions';
import { TaskColumnView, type DragHandle } from './TaskColumnView';
import { TaskMenu } from './TaskMenu';
import './tasks.css';

export interface TasksScreenProps {
  /** The space on screen; null for the overview of all spaces. Read from the route when absent. */
  spaceId?: string | null;
  /** A list (sprint) id, or `unassigned` for tasks in no list. Read from the route when absent. */
  listId?: string | null;
}

function SkeletonColumns() {
  return (
    <div className="bl-board" aria-busy="true">
      {Array.from({ length: 3 }, (_, column) => (
        <div key={column} className="bl-column">
          {Array.from({ length: 4 }, (_, row) => (
            <div key={row} className="bl-placeholder bl-placeholder--card" />
          ))}
        </div>
      ))}
    </div>
  );
}

/** The task screen of a space or of all spaces: a board of columns or a list of sections. */
export function TasksScreen(props: TasksScreenProps) {
  const { t } = useTranslation('global');
  const params = useParams();
  const spaceId = props.spaceId !== undefined ? props.spaceId : (params.project ?? null);
  const listId = props.listId !== undefined ? props.listId : (params.id ?? null);
  const { filters, defaultFilters, handleFilter } = useDisplay('task', { spaceId, category: 'tasks' });
  const { spaces, personalSpace } = useSpaceData({ projectId: spaceId });
  const { users } = useUsers();
  const { userId } = useCurrentUser();
  const statesSpaceId = spaceId ?? personalSpace?.id ?? null;
  const { columns, sectionStates, loading } = useTaskColumns(filters.group, spaceId, statesSpaceId);
  const { addSection } = useTaskStateCreate();
  const { allTags: tags, lists } = useTagData(spaceId);
  const space = spaces.find((entry) => entry.id === spaceId);
  const members = useMemo(() => {
    if (!space?.users) return users;
    const ids = new Set(space.users.map((user) => user?.id));
    return users.filter((user: User) => ids.has(user.id));
  }, [space, users]);

  const setModal = useDashboardStore((state) => state.setModal);
  const hydrate = useTaskBoardStore((state) => state.hydrate);
  useEffect(() => {
    hydrate({
      projectId: spaceId,
      projectStates: sectionStates,
      sectionStates,
      spacesMap: Object.fromEntries(spaces.map((entry) => [entry.id, entry])),
      setModal: setModal as never,
    });
  }, [hydrate, spaceId, sectionStates, spaces, setModal]);

  const navigate = useNavigate();
  const { showToast } = useDialog();
  const { setTask } = useTaskCreate();
  const { updateTask } = useTaskUpdate();
  const { handleDeleteTask } = useTaskDialogs();
  const onMoved = useCallback(
    (task: Task, target: { id: string; name?: string | null }) =>
      showToast({
        variant: 'success',
        title: t('task_actions.task', 'Task'),
        description: t('task_actions.task_moved', {
          name: target.name ?? '',
          defaultValue: 'Task was successfully moved to {{name}}',
        }),
        action: { text: t('general.open', 'Open'), onClick: () => navigate(`/${target.id}/tasks?t=${task.id}`) },
      }),
    [showToast, navigate, t],
  );
  const { moveProject } = useTaskMoveProject(onMoved);
  const [menu, setMenu] = useState<{ task: Task; at: { x: number; y: number } } | null>(null);
  const [renamingId, setRenaming] = useState<string | null>(null);
  const actions = useMemo<TaskActions>(
    () => ({ updateTask, openMenu: (task, at) => setMenu({ task, at }), renamingId, setRenaming }),
    [updateTask, renamingId],
  );
  const [listElement, setListElement] = useState<HTMLElement | null>(null);

  const onQuickAdd = useCallback(
    (column: TaskColumn, name: string, loaded: readonly Task[]) =>
      void setTask(
        quickAddVariables({
          name,
          group: filters.group,
          column,
          tasks: loaded,
          spaceId,
          personalSpaceId: personalSpace?.id ?? null,
          listId,
          userId,
          firstStateId: sectionStates[0]?.id ?? null,
          id: generateCuid(),
          color: rcolor(),
        }),
      ),
    [setTask, filters.group, spaceId, personalSpace, listId, userId, sectionStates],
  );

  const board = filters.grid;
  const renderColumn = (column: TaskColumn, dragHandle?: DragHandle) => (
    <TaskColumnView
      key={`${filters.group}:${column.id}`}
      column={column}
      spaceId={spaceId}
      listId={listId}
      settings={filters}
      statesInSpace={sectionStates.length}
      onQuickAdd={onQuickAdd}
      scrollParent={listElement}
      dragHandle={dragHandle}
    />
  );
  return (
    <div
      className="bl-tasks"
      data-screen="tasks"
      data-testid="tasks-screen"
      data-view={board ? 'board' : 'list'}
      data-group={filters.group}
    >
      <h1 className="bl-visually-hidden">{t('screens.tasks', 'Tasks')}</h1>
      <div className="bl-tasks__toolbar">
        <input
          className="bl-tasks__search"
          data-testid="task-search"
          type="search"
          value={filters.search}
          placeholder={t('taskmanagement.search', 'Search')}
          onChange={(event) => handleFilter({ search: event.target.value })}
        />
        <DisplayMenu
          type="task"
          filters={filters}
          defaultFilters={defaultFilters}
          handleFilter={handleFilter}
          overview={!spaceId}
          members={members}
          tags={tags}
          spaces={spaces}
          currentUserId={userId}
        />
      </div>
      <TaskActionsContext.Provider value={actions}>
        {loading && columns.length === 0 ? (
          <SkeletonColumns />
        ) : (
          <BoardDnd
            board={board}
            group={filters.group}
            columns={columns}
            sectionStates={sectionStates}
            spaceId={spaceId}
            updateTask={updateTask}
            renderColumn={renderColumn}
          >
            {(children) => (
              <div className={board ? 'bl-board' : 'bl-list'} data-testid="task-columns" ref={board ? undefined : setListElement}>
                {(board || listElement) && children}
                {filters.group === 'section' && spaceId && (
                  <button
                    type="button"
                    className="bl-tasks__new-section"
                    data-testid="new-section"
                    onClick={() => addSection(spaceId, sectionStates)}
                  >
                    + {t('general.newsection', 'New Section')}
                  </button>
                )}
              </div>
            )}
          </BoardDnd>
        )}
        {menu && (
          <TaskMenu
            task={menu.task}
            at={menu.at}
            onClose={() => setMenu(null)}
            updateTask={updateTask}
            onRename={() => setRenaming(menu.task.id)}
            onDelete={handleDeleteTask}
            onMove={(task, target: Project) => void moveProject(task, target, userId)}
            spaces={spaces}
            lists={lists}
            members={members}
          />
        )}
      </TaskActionsContext.Provider>
    </div>
  );
}

export default TasksScreen;
