import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { StateType, Tag, Task, User } from '@/js/types';
import { belowElement, Popover } from '@/components/basics/Popover';
import { getTagColor, isCompletionState, useTagCreate, useTagData, useTaskFollow } from '@/hooks/tasks';
import { useDialog } from '@/tessera';
import { StateIcon } from '../../Mainscreen/Tasks/StateIcon';

type Update = (change: Partial<Task>) => unknown;
type At = { x: number; y: number } | null;

const byPosition = (states: readonly StateType[]) => [...states].sort((a, b) => (a.position ?? 0) - (b.position ?? 0));

/** The state after the task's, wrapping from the last to the first; the first for a task without state. */
export function nextState(states: readonly StateType[], currentId: string | null | undefined): StateType | null {
  const ordered = byPosition(states);
  if (ordered.length === 0) return null;
  const at = ordered.findIndex((state) => state.id === currentId);
  return ordered[(at + 1) % ordered.length];
}

/** The state control with its "next" and "complete" buttons. */
export function StateControl({ task, states, update }: { task: Partial<Task>; states: readonly StateType[]; update: Update }) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [at, setAt] = useState<At>(null);
  const ordered = byPosition(states);
  const current = ordered.find((state) => state.id === task.stateProject?.id) ?? task.stateProject ?? null;
  const choose = (state: StateType | null | undefined) => {
    setAt(null);
    if (state && state.id !== task.stateProject?.id) void update({ stateProject: state });
  };
  return (
    <span className="bl-menu__row">
      <button
        type="button"
        data-testid="task-state"
        onClick={(event) => {
          if (!task.project?.id) {
            showToast({
              title: t('task_detail.assign_project', 'Assign a project '),
              description: t('task_detail.before_state', 'before assigning a state.'),
            });
            return;
          }
          setAt(belowElement(event.currentTarget));
        }}
      >
        <StateIcon icon={current?.icon} /> {current?.value ?? '—'}
      </button>
      <button
        type="button"
        title={t('task_detail.next_state', 'Next state')}
        data-testid="task-state-next"
        onClick={() => choose(nextState(ordered, current?.id))}
      >
        ›
      </button>
      <button
        type="button"
        title={t('task_detail.complete', 'Complete')}
        data-testid="task-state-complete"
        onClick={() => choose(ordered.find(isCompletionState) ?? ordered[ordered.length - 1])}
      >
        ✓
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)} testId="task-state-menu">
          {ordered.map((state) => (
            <button
              key={state.id}
              type="button"
              role="menuitem"
              style={{ fontWeight: state.id === current?.id ? 700 : undefined }}
              onClick={() => choose(state)}
            >
              <StateIcon icon={state.icon} /> {state.value}
            </button>
          ))}
        </Popover>
      )}
    </span>
  );
}

const fullName = (user: User) => [user.firstname, user.lastname].filter(Boolean).join(' ');

/** The assignees: up to three pictures and "+N"; the menu searches the space's members. */
export function UsersControl({ task, members, update }: { task: Partial<Task>; members: readonly User[]; update: Update }) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [at, setAt] = useState<At>(null);
  const [search, setSearch] = useState('');
  const assigned = (task.users ?? []).filter((user): user is User => !!user?.id);
  const ids = new Set(assigned.map((user) => user.id));
  const pictured = assigned.filter((user) => user.profileImg);
  const found = members.filter((member) => fullName(member).toLowerCase().includes(search.toLowerCase()));
  const toggle = (member: User) => {
    if (!member.firstname && !member.lastname) {
      showToast({
        title: t('task_detail.must_register', 'User must register first'),
        description: t(
          'task_detail.must_register_text',
          'This user needs to complete registration before being invited to a space.',
        ),
      });
      return;
    }
    void update({ users: ids.has(member.id) ? assigned.filter((user) => user.id !== member.id) : [...assigned, member] });
  };
  return (
    <>
      <button type="button" data-testid="task-assignees" onClick={(event) => setAt(belowElement(event.currentTarget))}>
        {assigned.length === 0
          ? t('task_detail.no_users', 'No users assigned')
          : pictured
              .slice(0, 3)
              .map((user) => (
                <img key={user.id} className="bl-taskview__avatar" src={user.profileImg ?? ''} alt={fullName(user)} />
              ))}
        {assigned.length > 3 && ` +${assigned.length - 3}`}
        {assigned.length > 0 && pictured.length === 0 && assigned.map(fullName).join(', ')}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)} testId="task-assignees-menu">
          <input
            autoFocus
            value={search}
            placeholder={t('task_detail.search_name', 'Search by name')}
            onChange={(event) => setSearch(event.target.value)}
          />
          {members.length <= 1 && (
            <span className="bl-menu__label">{t('task_detail.only_member', 'You are the only member of the team.')}</span>
          )}
          {found.map((member) => (
            <button
              key={member.id}
              type="button"
              role="menuitem"
              className={member.firstname || member.lastname ? undefined : 'bl-taskview__muted'}
              onClick={() => toggle(member)}
            >
              {ids.has(member.id) ? '✓ ' : ''}
              {fullName(member) || member.email}
            </button>
          ))}
        </Popover>
      )}
    </>
  );
}

/** The task's tags: chosen ones marked; choosing toggles; a new tag is created and added at once. */
export function TagsControl({ task, update }: { task: Partial<Task>; update: Update }) {
  const { t } = useTranslation('global');
  const spaceId = task.project?.id ?? null;
  const { spaceTags } = useTagData(spaceId);
  const { handleNewTag } = useTagCreate(spaceId);
  const [at, setAt] = useState<At>(null);
  const chosen = (task.tags ?? []).filter((tag): tag is Tag => !!tag?.id);
  const ids = new Set(chosen.map((tag) => tag.id));
  const known = new Map((spaceTags as Tag[]).map((tag) => [tag.id, tag]));
  const shown = chosen.map((tag) => known.get(tag.id) ?? tag);
  const toggle = (tag: Tag) =>
    void update({ tags: ids.has(tag.id) ? chosen.filter((entry) => entry.id !== tag.id) : [...chosen, tag] });
  return (
    <>
      <button type="button" data-testid="task-tags" onClick={(event) => setAt(belowElement(event.currentTarget))}>
        {shown.length === 0
          ? t('task_detail.no_tags', 'No tags')
          : shown.map((tag) => (
              <span
                key={tag.id}
                className="bl-taskview__tag"
                style={{ background: tag.color ?? undefined, color: getTagColor(tag.color) }}
              >
                {tag.name}
              </span>
            ))}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)} testId="task-tags-menu">
          {(spaceTags as Tag[]).map((tag) => (
            <button key={tag.id} type="button" role="menuitem" onClick={() => toggle(tag)}>
              {ids.has(tag.id) ? '✓ ' : ''}
              {tag.name}
            </button>
          ))}
          <button
            type="button"
            role="menuitem"
            data-testid="task-tag-new"
            onClick={() => {
              setAt(null);
              handleNewTag(false, (id) => void update({ tags: [...chosen, { id } as Tag] }));
            }}
          >
            + {t('task_detail.new_tag', 'Create New Tag')}
          </button>
        </Popover>
      )}
    </>
  );
}

/** Whether the current user follows the task; assignees always do. */
export function FollowSwitch({ taskId }: { taskId: string }) {
  const { isSubscribed, isAssignedUser, handleSubscribeToggle, getTooltipText, getSwitchLabel, loading } = useTaskFollow(taskId);
  return (
    <label className="bl-taskview__follow" title={getTooltipText()}>
      <input
        type="checkbox"
        role="switch"
        data-testid="task-follow"
        checked={isSubscribed}
        disabled={isAssignedUser || loading}
        onChange={() => void handleSubscribeToggle()}
      />
      {getSwitchLabel()}
    </label>
  );
}
