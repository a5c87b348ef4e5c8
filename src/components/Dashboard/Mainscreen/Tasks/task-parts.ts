import type { Project, Task, User } from '@/js/types';

/** The task's key: the space's first three letters in capitals and its code. */
export function taskKey(task: Pick<Task, 'idCode' | 'project'>, space?: Pick<Project, 'name'> | null): string | undefined {
  if (!task.idCode) return undefined;
  const name = space?.name ?? task.project?.name ?? '';
  return `${name.slice(0, 3).toUpperCase()}-${task.idCode}`;
}

export const PRIORITY_COLORS = ['#47a1ed', '#05d677', '#fcb504', '#ff3d67'] as const;
export const PRIORITY_NAMES = ['Low', 'Normal', 'High', 'Urgent'] as const;

export function priorityColor(priority: number | null | undefined): string {
  return typeof priority === 'number' && PRIORITY_COLORS[priority] ? PRIORITY_COLORS[priority] : '#9aafb4';
}

/** The avatars drawn: up to three, or two and the number of the others. */
export function visibleAssignees(users: readonly (User | null | undefined)[] | null | undefined): {
  shown: User[];
  more: number;
} {
  const all = (users ?? []).filter((user): user is User => !!user);
  if (all.length <= 3) return { shown: all.filter((user) => !!user.profileImg), more: 0 };
  return { shown: all.slice(0, 2).filter((user) => !!user.profileImg), more: all.length - 2 };
}

export function shortDate(value: string | null | undefined): string | undefined {
  if (!value) return undefined;
  const date = new Date(value);
  if (Number.isNaN(date.getTime())) return undefined;
  return date.toLocaleDateString(undefined, { month: 'short', day: 'numeric' });
}
