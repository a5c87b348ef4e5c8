import type { ApolloCache } from '@apollo/client';
import type { Project, StateType, Tag, Task, User } from '@/js/types';
import { findItemInCache } from '@/utils/cache-utils';
import type { TaskDraft } from '@/utils/optimistic';

/** The variables a task mutation takes: references travel as ids. */
export interface TaskVariables {
  id: string;
  name?: string;
  stateProject?: string | null;
  project?: string | null;
  newproject?: string | null;
  users?: string[];
  followers?: string[];
  color?: string | null;
  sprint?: string | null;
  logo?: string | null;
  cover?: string | null;
  length?: { minutes?: number; hours?: number; days?: number; weeks?: number } | null;
  files?: string[];
  deadline?: string | null;
  priority?: number | null;
  tags?: string[];
  parentTask?: string | null;
  positionSection?: number;
  positionDuedate?: number;
  positionAsignee?: number;
  recurrentFrequency?: string | null;
  recurrentAmount?: number | null;
}

const COMPLETED = 'Completed';

function cached<T>(cache: ApolloCache, id: string | null | undefined, typename: string): T | undefined {
  return id ? (findItemInCache(cache, id, typename) as T | undefined) : undefined;
}

/**
 * The variables with their ids swapped for the cached records a provisional answer shows;
 * ids not in the cache stay bare references.
 */
export function draftFromVariables(cache: ApolloCache, variables: Partial<TaskVariables>): TaskDraft {
  const {
    users,
    followers,
    stateProject,
    sprint,
    tags,
    project,
    parentTask,
    newproject: _newproject,
    files: _files,
    ...rest
  } = variables;
  const draft: TaskDraft = { ...rest };
  const people = (ids: string[]) => [...ids].sort().map((id) => cached<User>(cache, id, 'User') ?? ({ id } as User));
  if (users !== undefined) draft.users = people(users);
  if (followers !== undefined) draft.followers = people(followers);
  if (stateProject !== undefined) {
    const state = stateProject ? (cached<StateType>(cache, stateProject, 'StateType') ?? { id: stateProject }) : null;
    draft.stateProject = state;
    if (state?.value === COMPLETED) draft.completedAt = new Date().toISOString();
    else if (state) draft.completedAt = null;
  }
  if (sprint !== undefined) draft.sprint = sprint ? (cached<Tag>(cache, sprint, 'Tag') ?? { id: sprint }) : null;
  if (tags !== undefined) draft.tags = tags.map((id) => cached<Tag>(cache, id, 'Tag') ?? { id });
  if (project !== undefined) draft.project = project ? (cached<Project>(cache, project, 'Project') ?? project) : null;
  if (parentTask !== undefined) draft.parentTask = parentTask ? (cached<Task>(cache, parentTask, 'Task') ?? parentTask) : null;
  return draft;
}
