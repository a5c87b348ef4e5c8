import { useEffect, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_TAGS } from '@/js/queries';
import type { Tag, User } from '@/js/types';
import { useDashboardStore, useTaskBoardStore } from '@/components/stores';
import { useSpaceData } from '@/hooks/spaces';
import { useTaskColumns, useTaskStateCreate } from '@/hooks/states';
import { useDisplay } from '@/hooks/tasks';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { useParams } from '@/hooks/use-params-wrapper';
import { DisplayMenu } from './DisplayMenu';
import { TaskColumnView } from './TaskColumnView';
import './tasks.css';

export interface TasksScreenProps {
  /** The space on screen; null for the overview of all spaces. Read from the route when absent. */
  spaceId?: string | null;
  /** A list (sprint) id, or `unassigned` for tasks in no list. Read from the route when absent. */
  listId?: string | null;
}

interface TagsData {
  getTags: Tag[] | null;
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
  const { data: tagsData } = useQuery<TagsData>(GET_TAGS, { variables: { project: spaceId }, skip: !spaceId });
  const tags = tagsData?.getTags ?? [];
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

  const board = filters.grid;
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
      {loading && columns.length === 0 ? (
        <SkeletonColumns />
      ) : (
        <div className={board ? 'bl-board' : 'bl-list'} data-testid="task-columns">
          {columns.map((column) => (
            <TaskColumnView
              key={`${filters.group}:${column.id}`}
              column={column}
              spaceId={spaceId}
              listId={listId}
              settings={filters}
              statesInSpace={sectionStates.length}
            />
          ))}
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
    </div>
  );
}

export default TasksScreen;
