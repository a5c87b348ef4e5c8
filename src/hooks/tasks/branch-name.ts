import type { Project, Task } from '@/js/types';

const slug = (text: string | null | undefined) =>
  (text ?? '')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-+|-+$/g, '');

/** A git branch name for the task, under a folder named after its space when the name gives one. */
export function branchName(task: Pick<Task, 'name' | 'idCode'>, space: Pick<Project, 'name' | 'key'> | null | undefined): string {
  const prefix = space?.key || (space?.name ?? '').slice(0, 3).toUpperCase() || 'TSK';
  const branch = `${prefix}-${task.idCode || '000'}-${slug(task.name) || 'task'}`;
  const folder = slug(space?.name);
  return folder ? `${folder}/${branch}` : branch;
}

/** The task's address: the space's task screen opened on it. */
export function taskUrl(origin: string, task: Pick<Task, 'id' | 'project'>): string {
  return `${origin}/${task.project?.id ?? ''}/tasks?t=${task.id}`;
}
