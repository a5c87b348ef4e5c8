import { Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { ChatItemType, Project, StateType, Tag, Task, User } from '@/js/types';
import { Dialog, useDialog } from '@/tessera';
import { belowElement, Popover } from '@/components/basics/Popover';
import { DueDateDropdown, EstimateDropdown, PriorityDropdown } from '@/components/basics/TaskControls';
import { BlocknoteCollab, EditorSkeleton, type BlocknoteHandle } from '@/components/Editor';
import { SearchCover } from '@/components/Docs/SearchCover';
import { useDashboardStore } from '@/components/stores';
import { useSpaceStates } from '@/hooks/states';
import { useTagData, useTaskCreate, useTaskDialogs, useTaskMoveProject, useTaskUpdate } from '@/hooks/tasks';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useInitializeTask, taskChangeVariables, type TaskViewPayload } from '@/hooks/tasks/use-initialize-task';
import { useSpaceTasks } from '@/hooks/tasks/use-subtasks';
import { ancestorsOf, neighbourTask } from '@/hooks/tasks/task-view-order';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';
import { TaskMenu } from '../../Mainscreen/Tasks/TaskMenu';
import { taskKey } from '../../Mainscreen/Tasks/task-parts';
import { SubtaskPanel } from './SubtaskPanel';
import { TaskAttachments } from './TaskAttachments';
import { FollowSwitch, StateControl, TagsControl, UsersControl } from './TaskProperties';
import { TrackTime } from './TrackTime';
import './task-view.css';

const ChatView = lazyWithRetry(() => import('@/components/Chats/ChatView').then((module) => ({ default: module.ChatView })));

const NAME_SAVE_DELAY_MS = 500;
const NARROW_WINDOW = 1300;

function useWideWindow(): boolean {
  const [wide, setWide] = useState(() => window.innerWidth >= NARROW_WINDOW);
  useEffect(() => {
    const onResize = () => setWide(window.innerWidth >= NARROW_WINDOW);
    window.addEventListener('resize', onResize);
    return () => window.removeEventListener('resize', onResize);
  }, []);
  return wide;
}

/** The name field: a change is sent once typing has paused for half a second. */
function NameField({
  task,
  update,
  inputRef,
}: {
  task: Partial<Task>;
  update(change: Partial<Task>): unknown;
  inputRef: React.RefObject<HTMLTextAreaElement | null>;
}) {
  const { t } = useTranslation('global');
  const [value, setValue] = useState(task.name ?? '');
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const pending = useRef<string | null>(null);
  const flush = useCallback(() => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    if (pending.current !== null) void update({ name: pending.current });
    pending.current = null;
  }, [update]);
  // A name still waiting is sent when the view closes or moves to another task.
  useEffect(() => flush, [flush]);
  useEffect(() => {
    if (task.name) return undefined;
    const focus = setTimeout(() => inputRef.current?.focus(), 100);
    return () => clearTimeout(focus);
  }, [task.name, inputRef]);
  return (
    <textarea
      ref={inputRef}
      className="bl-taskview__name"
      data-testid="task-name"
      rows={1}
      value={value}
      placeholder={t('task_detail.task_name', 'Task Name')}
      onChange={(event) => {
        setValue(event.target.value);
        pending.current = event.target.value;
        if (timer.current) clearTimeout(timer.current);
        timer.current = setTimeout(flush, NAME_SAVE_DELAY_MS);
      }}
      onInput={(event) => {
        const area = event.currentTarget;
        area.style.height = 'auto';
        area.style.height = `${area.scrollHeight}px`;
      }}
    />
  );
}

function SpaceMenu({
  task,
  spaces,
  update,
}: {
  task: Partial<Task>;
  spaces: readonly Project[];
  update(change: Partial<Task>): unknown;
}) {
  const { t } = useTranslation('global');
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const space = spaces.find((entry) => entry.id === task.project?.id);
  const others = spaces.filter((entry) => entry.id !== space?.id).sort((a, b) => Number(!!b.isPersonal) - Number(!!a.isPersonal));
  return (
    <>
      <button
        type="button"
        className="bl-taskview__crumb"
        data-testid="task-space"
        onClick={(event) => setAt(belowElement(event.currentTarget))}
      >
        {space?.logo ? <img className="bl-taskview__avatar" src={space.logo} alt="" /> : null}
        {space?.name ?? t('task_detail.unassigned', 'Unassigned')}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)}>
          {others.map((entry) => (
            <button
              key={entry.id}
              type="button"
              role="menuitem"
              onClick={() => {
                setAt(null);
                void update({ project: entry, stateProject: null });
              }}
            >
              {entry.name}
            </button>
          ))}
        </Popover>
      )}
    </>
  );
}

function ListMenu({
  task,
  lists,
  update,
}: {
  task: Partial<Task>;
  lists: readonly Tag[];
  update(change: Partial<Task>): unknown;
}) {
  const { t } = useTranslation('global');
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const current = lists.find((list) => list.id === task.sprint?.id);
  const choose = (sprint: Tag | null) => {
    setAt(null);
    void update({ sprint });
  };
  return (
    <>
      <button type="button" className="bl-taskview__crumb" onClick={(event) => setAt(belowElement(event.currentTarget))}>
        {current?.name ?? t('task_detail.unassigned_list', 'Unassigned List')}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)}>
          {lists
            .filter((list) => list.id !== current?.id)
            .map((list) => (
              <button key={list.id} type="button" role="menuitem" onClick={() => choose(list)}>
                {list.name}
              </button>
            ))}
          {current && (
            <button type="button" role="menuitem" onClick={() => choose(null)}>
              {t('task_detail.unassign_list', 'Unassign List')}
            </button>
          )}
          {lists.length === 0 && <span className="bl-menu__label">{t('task_detail.no_lists', 'No lists found')}</span>}
        </Popover>
      )}
    </>
  );
}

/** The task dialog: subtasks and pull requests, the task in full, and its chat. */
export function TaskView({ payload }: { payload: TaskViewPayload | null }) {
  const { t } = useTranslation('global');
  const { openDialog, showToast } = useDialog();
  const { draft, savedTaskId, loading, updateTask, handleCloseModal, space, spaces } = useInitializeTask(payload);
  const task = (draft ?? {}) as Partial<Task> & { isUpdated?: boolean };
  const spaceId = task.project?.id ?? null;
  const { states } = useSpaceStates(spaceId);
  const { lists } = useTagData(spaceId);
  const { users } = useUsers();
  const { userId } = useCurrentUser();
  const spaceTasks = useSpaceTasks(spaceId);
  const wide = useWideWindow();
  const [panelOpen, setPanelOpen] = useState(true);
  const [menuAt, setMenuAt] = useState<{ x: number; y: number } | null>(null);
  const [yjsState, setYjsState] = useState<string | null>(null);
  const nameRef = useRef<HTMLTextAreaElement>(null);
  const editor = useRef<BlocknoteHandle>(null);
  const { setTask } = useTaskCreate();
  // The subtask panel and the task menu speak in mutation variables, for this task and others.
  const { updateTask: sendVariables } = useTaskUpdate();
  const { handleDeleteTask } = useTaskDialogs(handleCloseModal);
  const { moveProject } = useTaskMoveProject();
  const members = useMemo(() => {
    const ids = new Set((space?.users ?? []).map((user) => user?.id));
    return ids.size ? users.filter((user: User) => ids.has(user.id)) : users;
  }, [space, users]);
  const open = useCallback((id: string) => useDashboardStore.getState().setModal('task', { id }), []);

  const close = () => {
    if (savedTaskId || !task.isUpdated) {
      handleCloseModal();
      return;
    }
    const name = task.name || t('task_detail.task', 'Task');
    openDialog({
      ...(task.logo ? { image: task.logo } : {}),
      title: name,
      body: `${t('task_detail.sure_discard', 'Are you sure you want to discard changes in')} ${name}?`,
      primaryButton: { text: t('task_detail.discard', 'Discard'), variant: 'danger', onClick: handleCloseModal },
      secondaryButton: { text: t('general.cancel', 'Cancel') },
    });
  };

  const create = async () => {
    if (!task.name?.trim()) {
      showToast({
        title: t('task_detail.name_title', 'Task Name '),
        description: t('task_detail.name_empty', 'cannot be empty'),
      });
      nameRef.current?.focus();
      return;
    }
    const now = Date.now();
    const variables = taskChangeVariables(generateCuid(), {
      ...task,
      stateProject: task.stateProject ?? (states[0] as StateType | undefined) ?? null,
    });
    handleCloseModal();
    await setTask({
      ...variables,
      name: task.name.trim(),
      positionSection: now,
      positionDuedate: now,
      positionAsignee: now,
      ...(yjsState ? { yjsState } : {}),
    } as Parameters<typeof setTask>[0]);
  };

  const step = (direction: 1 | -1) => {
    if (!savedTaskId) return;
    const next = neighbourTask(spaceTasks, states, savedTaskId, direction);
    if (next && next.id !== savedTaskId) open(next.id);
  };

  const ancestors = savedTaskId ? ancestorsOf(spaceTasks, savedTaskId) : [];
  const key = savedTaskId && task.idCode ? taskKey(task as Task, space) : undefined;
  const chat: ChatItemType | null = savedTaskId
    ? { id: savedTaskId, name: task.name ?? '', type: 'task', color: task.color, project: space ?? undefined }
    : null;
  const showPanel = !!savedTaskId && panelOpen && wide && !!draft;

  return (
    <Dialog open onOpenChange={(next) => !next && close()}>
      <Dialog.Content
        variant="dark"
        enableClose={false}
        className="bl-taskview"
        data-testid="task-view"
        data-task-id={savedTaskId ?? 'new'}
      >
        <Dialog.Title className="bl-visually-hidden">{task.name || t('task_detail.task', 'Task')}</Dialog.Title>
        <header className="bl-taskview__header">
          {savedTaskId && (
            <button type="button" title={t('task_detail.toggle_subtasks', 'Subtasks')} onClick={() => setPanelOpen(!panelOpen)}>
              ☰
            </button>
          )}
          {savedTaskId && (
            <>
              <button
                type="button"
                data-testid="task-previous"
                aria-label={t('task_detail.previous', 'Previous task')}
                onClick={() => step(-1)}
              >
                ‹
              </button>
              <button
                type="button"
                data-testid="task-next"
                aria-label={t('task_detail.next', 'Next task')}
                onClick={() => step(1)}
              >
                ›
              </button>
            </>
          )}
          <SpaceMenu task={task} spaces={spaces} update={updateTask} />
          <span>/</span>
          <ListMenu task={task} lists={lists} update={updateTask} />
          <span className="bl-taskview__path">
            {ancestors.map((ancestor) => (
              <button key={ancestor.id} type="button" className="bl-taskview__crumb" onClick={() => open(ancestor.id)}>
                ○ {ancestor.name}
              </button>
            ))}
            <span className="bl-taskview__crumb">
              {key && `[${key}] `}
              {task.name}
            </span>
          </span>
          {loading && (
            <span className="bl-taskview__spinner" role="progressbar" aria-label={t('task_detail.loading', 'Loading')} />
          )}
          <span className="bl-taskview__fill" />
          {!savedTaskId && (
            <button type="button" data-testid="task-create" onClick={() => void create()}>
              {t('task_detail.create_task', 'New Task')}
            </button>
          )}
          {savedTaskId && <FollowSwitch taskId={savedTaskId} />}
          <SearchCover
            name={task.name ?? ''}
            update={(cover) => void updateTask({ cover })}
            title={t('task_detail.select_cover', 'Select a cover for your task')}
            placeholder={t('task_detail.search_cover', 'Search a cover')}
          >
            <button type="button" data-testid="task-cover-pick">
              {t('task_detail.cover', 'Cover')}
            </button>
          </SearchCover>
          {savedTaskId && draft && (
            <button
              type="button"
              data-testid="task-view-menu"
              aria-label={t('task_detail.menu', 'Task menu')}
              onClick={(event) => setMenuAt(belowElement(event.currentTarget))}
            >
              …
            </button>
          )}
          <button type="button" data-testid="task-view-close" aria-label={t('task_detail.close', 'Close')} onClick={close}>
            ×
          </button>
        </header>
        <div className="bl-taskview__body">
          {showPanel && (
            <SubtaskPanel task={draft as Task} spaceTasks={spaceTasks} states={states} open={open} updateTask={sendVariables} />
          )}
          {draft ? (
            <main className="bl-taskview__main" key={savedTaskId ?? 'new'}>
              {task.cover && (
                <div className="bl-taskview__cover" data-testid="task-cover" style={{ backgroundImage: `url("${task.cover}")` }}>
                  <button type="button" data-testid="task-cover-remove" onClick={() => void updateTask({ cover: '' })}>
                    {t('task_detail.remove_photo', 'Remove Photo')}
                  </button>
                </div>
              )}
              <NameField task={task} update={updateTask} inputRef={nameRef} />
              <dl className="bl-taskview__rows">
                <dt>{t('task_detail.state', 'State')}</dt>
                <dd>
                  <StateControl task={task} states={states} update={updateTask} />
                </dd>
                <dt>{t('task_detail.assignees', 'Assignees')}</dt>
                <dd>
                  <UsersControl task={task} members={members} update={updateTask} />
                </dd>
                <dt>{t('task_detail.due_date', 'Due Date')}</dt>
                <dd>
                  <DueDateDropdown
                    place="taskview"
                    date={task.deadline}
                    update={(deadline) =>
                      void updateTask(
                        deadline ? { deadline } : { deadline: null, recurrentFrequency: null, recurrentAmount: null },
                      )
                    }
                    recurrence={{
                      recurrentFrequency: task.recurrentFrequency ?? null,
                      recurrentAmount: task.recurrentAmount ?? null,
                    }}
                    onRecurrenceChange={(recurrence) => void updateTask(recurrence)}
                  />
                </dd>
                <dt>{t('task_detail.priority', 'Priority')}</dt>
                <dd>
                  <PriorityDropdown task={task} update={(priority) => void updateTask({ priority })} />
                </dd>
                <dt>{t('task_detail.estimated', 'Estimated')}</dt>
                <dd>
                  <EstimateDropdown task={task} update={(length) => void updateTask({ length })} />
                </dd>
                <dt>{t('task_detail.tags', 'Tags')}</dt>
                <dd>
                  <TagsControl task={task} update={updateTask} />
                </dd>
                <dt>{t('task_detail.track_time', 'Track Time')}</dt>
                <dd>
                  <TrackTime task={task as Task} update={updateTask} />
                </dd>
              </dl>
              <div className="bl-taskview__description" data-testid="task-description" onClick={() => editor.current?.focus()}>
                <Suspense fallback={<EditorSkeleton />}>
                  <BlocknoteCollab
                    ref={editor}
                    id={savedTaskId ?? 'temp'}
                    spaceId={spaceId ?? undefined}
                    title={task.name ?? ''}
                    updateContent={savedTaskId ? undefined : setYjsState}
                  />
                </Suspense>
              </div>
              {savedTaskId && <TaskAttachments task={task as Task} update={updateTask} />}
            </main>
          ) : (
            <main className="bl-taskview__main" aria-busy="true" />
          )}
          {chat && (
            <section className="bl-taskview__chat" data-testid="task-chat">
              <Suspense fallback={null}>
                <ChatView chat={chat} />
              </Suspense>
            </section>
          )}
        </div>
        {menuAt && draft && (
          <TaskMenu
            task={draft as Task}
            at={menuAt}
            onClose={() => setMenuAt(null)}
            updateTask={sendVariables}
            onRename={() => nameRef.current?.focus()}
            onDelete={handleDeleteTask}
            onMove={(moved, target) => void moveProject(moved, target, userId)}
            spaces={spaces}
            lists={lists}
            members={members}
          />
        )}
      </Dialog.Content>
    </Dialog>
  );
}
