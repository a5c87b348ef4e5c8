import { memo } from 'react';
import type { Project, Task } from '@/js/types';
import { useTaskBoardStore } from '@/components/stores';
import { BlChat, BlPaperclip } from '@/tessera';
import { StateIcon } from './StateIcon';
import { priorityColor, shortDate, taskKey, visibleAssignees } from './task-parts';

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

/**
 * A task as a board card or a list row. Neither opens anything yet, so neither offers a
 * click: no pointer, no hover, no button role until the task detail exists.
 */
export const TaskItem = memo(function TaskItem({ task, view, showSpace }: TaskItemProps) {
  const subtasks = useTaskBoardStore((state) => state.subtaskCounts[task.id] ?? 0);
  const space = task.project as Project | null | undefined;
  const key = taskKey(task, space);
  const due = shortDate(task.deadline);
  const flag = (
    <span className="bl-task__priority" style={{ color: priorityColor(task.priority) }} title="Priority">
      ⚑
    </span>
  );

  if (view === 'row') {
    return (
      <div className="bl-task-row" data-testid="task-row" data-task-id={task.id}>
        <StateIcon icon={task.stateProject?.icon} />
        {key && <span className="bl-task__key">{key}</span>}
        <span className="bl-task__name">{task.name}</span>
        {task.parentTask?.name && <span className="bl-task__parent">› {task.parentTask.name}</span>}
        {subtasks > 0 && <span className="bl-task__subtasks">{subtasks}</span>}
        <span className="bl-task-row__fill" />
        {showSpace && <span className="bl-task__space bl-task-row__w350">{space?.name}</span>}
        <span className="bl-task-row__w450">
          <Assignees task={task} />
        </span>
        <span className="bl-task-row__w500">{flag}</span>
        <span className="bl-task-row__w600 bl-task__due">{due}</span>
      </div>
    );
  }

  const tags = task.tags ?? [];
  const messages = task.messages?.length ?? 0;
  return (
    <div className="bl-task-card" data-testid="task-card" data-task-id={task.id}>
      {task.parentTask?.name && <div className="bl-task__parent">{task.parentTask.name}</div>}
      <div className="bl-task-card__title">
        {key && <span className="bl-task__key">{key} </span>}
        <span className="bl-task__name">{task.name}</span>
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
        {flag}
        {due && <span className="bl-task__due">{due}</span>}
        <span className="bl-task-row__fill" />
        <Assignees task={task} />
      </div>
    </div>
  );
});
