import type { Project, Task, User } from '@/js/types';

/** The task's key: the space's first three letters in capitals and its code. */
export function taskKey(task: Pick<Task, 'idCode' | 'project'>, space?: Pick<Project, 'name'> | null): string | undefined {
  if (!task.idCode) return undefined;
  const name = space?.name ?? task.project?.name ?? '';
  return `${name.slice(0, 3).toUpperCase()}-${task.idCode}`;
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
