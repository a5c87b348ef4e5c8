import { memo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Project, Task } from '@/js/types';
import { useDashboardStore, useTaskBoardStore } from '@/components/stores';
import { belowElement } from '@/components/basics/Popover';
import { DueDateDropdown, PriorityDropdown } from '@/components/basics/TaskControls';
import { BlChat, BlPaperclip } from '@/tessera';
import { StateIcon } from './StateIcon';
import { useTaskActions, type TaskActions } from './task-actions';
import { taskKey, visibleAssignees } from './task-parts';

export interface TaskItemProps {
  task: Task;
  view: 'card' | 'row';
  showSpace: boolean;
}

function Assignees({ task }: { task: Task }) {
  const { shown, more } = visibleAssignees(task.users);
  if (!task.users?.length) return <span className="bl-task__nobody" aria-label="No assignee" />;
  return (
    <span className="bl-task__assignees">
      {shown.map((user) => (
        <img key={user.id} src={user.profileImg ?? ''} alt={user.firstname ?? ''} className="bl-task__avatar" />
      ))}
      {more > 0 && <span className="bl-task__more">+{more}</span>}
    </span>
  );
}

/** The name, or a field that saves it on Enter or when left and drops it on Escape. */
function TaskName({ task, actions }: { task: Task; actions: TaskActions | null }) {
  const [value, setValue] = useState(task.name ?? '');
  if (actions?.renamingId !== task.id) return <span className="bl-task__name">{task.name}</span>;
  const finish = (save: boolean) => {
    actions.setRenaming(null);
    const name = value.trim();
    if (save && name && name !== task.name) void actions.updateTask({ id: task.id, name });
  };
  return (
    <input
      className="bl-task__rename"
      data-testid="task-rename-input"
      autoFocus
      value={value}
      onPointerDown={(event) => event.stopPropagation()}
      onChange={(event) => setValue(event.target.value)}
      onBlur={() => finish(true)}
      onKeyDown={(event) => {
        event.stopPropagation();
        if (event.key === 'Enter') finish(true);
        if (event.key === 'Escape') finish(false);
      }}
    />
  );
}

let pressedAt: { x: number; y: number } | null = null;
const rememberPress = (event: React.PointerEvent) => {
  pressedAt = { x: event.clientX, y: event.clientY };
};

/** A task as a board card or a list row; right-click or "…" opens its menu. */
export const TaskItem = memo(function TaskItem({ task, view, showSpace }: TaskItemProps) {
  const { t } = useTranslation('global');
  const actions = useTaskActions();
  const subtasks = useTaskBoardStore((state) => state.subtaskCounts[task.id] ?? 0);
  const space = task.project as Project | null | undefined;
  const key = taskKey(task, space);
  const update = actions?.updateTask;
  const priority = <PriorityDropdown task={task} compact update={(value) => void update?.({ id: task.id, priority: value })} />;
  const due = (
    <DueDateDropdown
      place={view === 'card' ? 'taskboard' : 'tasklist'}
      date={task.deadline}
      update={(deadline) => void update?.({ id: task.id, deadline })}
    />
  );
  const onContextMenu = (event: React.MouseEvent) => {
    if (!actions) return;
    event.preventDefault();
    actions.openMenu(task, { x: event.clientX, y: event.clientY });
  };
  // A press on the card itself opens the task; its own buttons and fields keep their presses.
  const onOpen = (event: React.MouseEvent) => {
    if ((event.target as HTMLElement).closest('button, input, textarea, a')) return;
    // The press that ends a drag is no request to open the task.
    if (pressedAt && Math.hypot(event.clientX - pressedAt.x, event.clientY - pressedAt.y) > 4) return;
    if (actions?.renamingId === task.id) return;
    useDashboardStore.getState().setModal('task', { id: task.id });
  };
  const menuButton = actions && (
    <button
      type="button"
      className="bl-task__menu-button"
      aria-label={t('task_actions.task_menu', 'Task menu')}
      data-testid="task-menu-button"
      onPointerDown={(event) => event.stopPropagation()}
      onClick={(event) => {
        event.stopPropagation();
        actions.openMenu(task, belowElement(event.currentTarget));
      }}
    >
      …
    </button>
  );

  if (view === 'row') {
    return (
      <div
        className="bl-task-row"
        data-testid="task-row"
        data-task-id={task.id}
        onContextMenu={onContextMenu}
        onPointerDownCapture={rememberPress}
        onClick={onOpen}
      >
        <StateIcon icon={task.stateProject?.icon} />
        {key && <span className="bl-task__key">{key}</span>}
        <TaskName task={task} actions={actions} />
        {task.parentTask?.name && <span className="bl-task__parent">› {task.parentTask.name}</span>}
        {subtasks > 0 && <span className="bl-task__subtasks">{subtasks}</span>}
        <span className="bl-task-row__fill" />
        {showSpace && <span className="bl-task__space bl-task-row__w350">{space?.name}</span>}
        <span className="bl-task-row__w450">
          <Assignees task={task} />
        </span>
        <span className="bl-task-row__w500">{priority}</span>
        <span className="bl-task-row__w600">{due}</span>
        {menuButton}
      </div>
    );
  }

  const tags = task.tags ?? [];
  const messages = task.messages?.length ?? 0;
  return (
    <div
      className="bl-task-card"
      data-testid="task-card"
      data-task-id={task.id}
      onContextMenu={onContextMenu}
      onPointerDownCapture={rememberPress}
      onClick={onOpen}
    >
      {task.parentTask?.name && <div className="bl-task__parent">{task.parentTask.name}</div>}
      <div className="bl-task-card__title">
        {key && <span className="bl-task__key">{key} </span>}
        <TaskName task={task} actions={actions} />
        {menuButton}
      </div>
      {task.logo && <img className="bl-task-card__cover" src={task.logo} alt="" />}
      <div className="bl-task-card__meta">
        {(task.files?.length ?? 0) > 0 && (
          <span className="bl-task__count">
            <BlPaperclip size={12} /> {task.files?.length}
          </span>
        )}
        {messages > 0 && (
          <span className="bl-task__count">
            <BlChat size={12} /> {messages > 9 ? '+9' : messages}
          </span>
        )}
        {subtasks > 0 && <span className="bl-task__subtasks">{subtasks}</span>}
        <span className="bl-task-row__fill" />
        {showSpace && <span className="bl-task__space">{space?.name}</span>}
        {tags.length > 2 && <span>+{tags.length - 2}</span>}
      </div>
      <div className="bl-task-card__rule" />
      <div className="bl-task-card__meta">
        {priority}
        {due}
        <span className="bl-task-row__fill" />
        <Assignees task={task} />
      </div>
    </div>
  );
});
