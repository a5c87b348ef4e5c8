import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import type { Project, Tag, Task, User } from '@/js/types';
import { Popover } from '@/components/basics/Popover';
import { DueDateDropdownContent } from '@/components/basics/TaskControls';
import { useClipboard, useDialog } from '@/tessera';
import { branchName, taskUrl } from '@/hooks/tasks/branch-name';
import { useTaskDuplicate } from '@/hooks/tasks/use-task-mutations';
import type { TaskVariables } from '@/hooks/tasks/task-draft';
import { taskKey } from './task-parts';

export interface TaskMenuProps {
  task: Task;
  at: { x: number; y: number };
  onClose(): void;
  updateTask(variables: TaskVariables): unknown;
  onRename(): void;
  onDelete(task: Task): void;
  onMove(task: Task, space: Project): void;
  spaces: readonly Project[];
  lists: readonly Tag[];
  members: readonly User[];
}

type Submenu = 'due' | 'move' | 'list' | 'assign' | null;

/** The task's context menu: rename, due date, duplicate, move, list, assignees, copies and delete. */
export function TaskMenu(props: TaskMenuProps) {
  const { task, at, onClose, updateTask, spaces, lists, members } = props;
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const { copyToClipboard } = useClipboard();
  const { duplicateTask } = useTaskDuplicate();
  const [open, setOpen] = useState<Submenu>(null);
  const space = (task.project?.id && spaces.find((entry) => entry.id === task.project?.id)) || task.project || null;
  const act = (run: () => void) => () => {
    onClose();
    run();
  };
  const copy = (text: string | undefined) => async () => {
    onClose();
    if (!text) return;
    const copied = await copyToClipboard(text);
    showToast(
      copied
        ? { variant: 'success', title: t('task_actions.copied', 'Copied'), description: text }
        : { variant: 'error', title: t('task_actions.copy_failed', 'Copy failed') },
    );
  };
  const toggle = (which: Submenu) => () => setOpen((current) => (current === which ? null : which));
  const entry = (
    label: string,
    onClick: () => void,
    extra?: { testId?: string; danger?: boolean; bold?: boolean },
  ): ReactNode => (
    <button
      type="button"
      role="menuitem"
      data-testid={extra?.testId}
      className={extra?.danger ? 'bl-menu__danger' : undefined}
      style={{ fontWeight: extra?.bold ? 700 : undefined }}
      onClick={onClick}
    >
      {label}
    </button>
  );

  const assigned = new Set((task.users ?? []).map((user) => user?.id));
  const otherSpaces = spaces
    .filter((entry) => entry.id !== task.project?.id)
    .sort((a, b) => Number(!!b.isPersonal) - Number(!!a.isPersonal));
  const spaceLists = lists.filter((list) => !task.project?.id || !list.project?.id || list.project.id === task.project.id);

  return (
    <Popover at={at} onClose={onClose} testId="task-menu">
      {entry(t('task_actions.rename', 'Rename'), act(props.onRename), { testId: 'task-rename' })}
      {entry(`${t('general.duedate', 'Due Date')} ›`, toggle('due'))}
      {open === 'due' && (
        <div className="bl-popover__sub">
          <DueDateDropdownContent
            date={task.deadline}
            update={(deadline) => void updateTask({ id: task.id, deadline })}
            onDone={onClose}
          />
        </div>
      )}
      {entry(
        t('task_actions.duplicate', 'Duplicate'),
        act(() => void duplicateTask(task.id)),
        { testId: 'task-duplicate' },
      )}
      {entry(`${t('task_actions.move_to', 'Move to')} ›`, toggle('move'))}
      {open === 'move' && (
        <div className="bl-popover__sub">
          {otherSpaces.map((target) =>
            entry(
              target.name ?? '',
              act(() => props.onMove(task, target)),
            ),
          )}
        </div>
      )}
      {entry(`${t('task_actions.add_to_list', 'Add To List')} ›`, toggle('list'))}
      {open === 'list' && (
        <div className="bl-popover__sub">
          {spaceLists.length === 0 && <span className="bl-menu__label">{t('task_actions.no_lists', 'No lists found')}</span>}
          {spaceLists.map((list) => {
            const current = task.sprint?.id === list.id;
            return entry(
              list.name ?? '',
              act(() => void updateTask({ id: task.id, sprint: current ? null : list.id })),
              {
                bold: current,
              },
            );
          })}
          {spaceLists.length > 0 &&
            entry(
              t('task_actions.unassign_list', 'Unassign List'),
              act(() => void updateTask({ id: task.id, sprint: null })),
            )}
        </div>
      )}
      {entry(`${t('task_actions.assign_to', 'Assign to')} ›`, toggle('assign'))}
      {open === 'assign' && (
        <div className="bl-popover__sub">
          {members.length === 0 && (
            <span className="bl-menu__label">{t('task_actions.all_assigned', 'All users are Assigned')}</span>
          )}
          {members
            .filter((member) => member.firstname || member.lastname)
            .map((member) => {
              const on = assigned.has(member.id);
              const users = on
                ? [...assigned].filter((id): id is string => !!id && id !== member.id)
                : [...[...assigned].filter((id): id is string => !!id), member.id];
              const name = [member.firstname, member.lastname].filter(Boolean).join(' ') || member.email || '';
              return entry(`${on ? '✓ ' : ''}${name}`, () => void updateTask({ id: task.id, users }));
            })}
        </div>
      )}
      {entry(t('task_actions.copy_id', 'Copy ID'), copy(taskKey(task, space)))}
      {entry(t('task_actions.copy_branch', 'Copy branch name'), copy(branchName(task, space)))}
      {entry(t('task_actions.copy_url', 'Copy URL'), copy(taskUrl(window.location.origin, task)))}
      {entry(
        t('general.delete', 'Delete'),
        act(() => props.onDelete(task)),
        { testId: 'task-delete', danger: true },
      )}
    </Popover>
  );
}
