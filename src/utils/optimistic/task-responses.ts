import type { Length, Project, StateType, Tag, Task, User } from '@/js/types';

/** One empty left-aligned paragraph: the description of a task whose text is not known yet. */
export const EMPTY_DOCUMENT =
  '[{"id":"temp","type":"paragraph","props":{"textColor":"default","backgroundColor":"default","textAlignment":"left"},"content":[],"children":[]}]';

/** Task variables with the related records already looked up in the cache by the caller. */
export interface TaskDraft {
  id?: string;
  idCode?: string | null;
  name?: string | null;
  route?: string | null;
  color?: string | null;
  logo?: string | null;
  cover?: string | null;
  positionSection?: number | null;
  positionDuedate?: number | null;
  positionAsignee?: number | null;
  userPosition?: number | null;
  recurrentFrequency?: string | null;
  recurrentAmount?: number | null;
  deadline?: string | Date | null;
  priority?: number | null;
  length?: Length | null;
  description?: string | null;
  completedAt?: string | null;
  stateProject?: StateType | null;
  sprint?: Tag | null;
  tags?: Tag[] | null;
  users?: User[] | null;
  followers?: User[] | null;
  project?: Project | string | null;
  parentTask?: Task | string | null;
}

const nowText = () => new Date().toISOString();
const has = <K extends keyof TaskDraft>(draft: TaskDraft, key: K) =>
  Object.prototype.hasOwnProperty.call(draft, key) && draft[key] !== undefined;

function isoDate(value: string | Date | null | undefined): string | null {
  if (value === null || value === undefined || value === '') return null;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? null : date.toISOString();
}

const typed =
  <T extends { id: string }>(typename: string) =>
  (record: T) => ({ ...record, __typename: typename });

function userRecord(user: User): User {
  return {
    __typename: 'User',
    id: user.id,
    firstname: user.firstname ?? '',
    lastname: user.lastname ?? '',
    profileImg: user.profileImg ?? null,
  } as User;
}

function spaceRecord(project: Project | string | null | undefined): Project | null {
  if (!project) return null;
  return typeof project === 'string' ? ({ __typename: 'Project', id: project } as Project) : typed<Project>('Project')(project);
}

function parentRecord(parent: Task | string | null | undefined): Task | null {
  if (!parent) return null;
  if (typeof parent === 'string') return { __typename: 'Task', id: parent, name: '' } as Task;
  return { __typename: 'Task', id: parent.id, name: parent.name ?? '' } as Task;
}

function stateRecord(state: StateType | null | undefined): StateType | null {
  if (!state) return null;
  return { __typename: 'StateType', id: state.id, icon: state.icon ?? null, value: state.value ?? null } as StateType;
}

function lengthRecord(given: Length | null | undefined, cached?: Length | null): Length {
  const part = (key: keyof Omit<Length, '__typename'>) => given?.[key] ?? cached?.[key] ?? 0;
  return { __typename: 'Length', minutes: part('minutes'), hours: part('hours'), days: part('days'), weeks: part('weeks') };
}

/** A new task as the service will answer it. */
export function setTask(draft: TaskDraft): { setTask: Task } {
  const now = nowText();
  const name = draft.name ?? '';
  return {
    setTask: {
      __typename: 'Task',
      id: draft.id ?? `temp-task-${Date.now()}`,
      idCode: draft.idCode ?? '',
      name,
      route: draft.route ?? '',
      letter: name.slice(0, 2),
      color: draft.color ?? '#D5E1E4',
      logo: draft.logo ?? null,
      positionSection: draft.positionSection ?? 0,
      positionDuedate: draft.positionDuedate ?? 0,
      positionAsignee: draft.positionAsignee ?? 0,
      userPosition: draft.userPosition ?? 0,
      recurrentFrequency: draft.recurrentFrequency ?? null,
      recurrentAmount: draft.recurrentAmount ?? null,
      trackingTimes: [],
      totalTrackedTime: 0,
      updated: now,
      updatedAt: now,
      lastMessage: now,
      createdAt: now,
      unread: 0,
      cover: null,
      description: draft.description ?? EMPTY_DOCUMENT,
      length: lengthRecord(draft.length),
      deadline: isoDate(draft.deadline),
      tags: (draft.tags ?? []).map(typed<Tag>('Tag')),
      parentTask: parentRecord(draft.parentTask),
      sprint: draft.sprint ? typed<Tag>('Tag')(draft.sprint) : null,
      priority: draft.priority ?? null,
      messages: [],
      files: [],
      completedAt: draft.completedAt ?? null,
      stateProject: stateRecord(draft.stateProject),
      users: (draft.users ?? []).map(userRecord),
      followers: (draft.followers ?? []).map(userRecord),
      githubLinks: [],
      project: spaceRecord(draft.project),
    } as Task,
  };
}

/** A changed task: each field given, else the cached one, else its default. */
export function ediTask(draft: TaskDraft & { id: string }, cached: Task): { ediTask: Task } {
  const now = nowText();
  const pick = <K extends keyof TaskDraft & keyof Task>(key: K, fallback: unknown) =>
    has(draft, key) ? draft[key] : (cached[key] ?? fallback);
  const name = (pick('name', '') as string) ?? '';
  return {
    ediTask: {
      __typename: 'Task',
      id: draft.id,
      idCode: cached.idCode ?? '',
      name,
      route: (pick('route', '') as string) ?? '',
      letter: has(draft, 'name') ? name.slice(0, 2) : (cached.letter ?? name.slice(0, 2)),
      color: (pick('color', '#D5E1E4') as string) ?? '#D5E1E4',
      logo: (pick('logo', null) as string | null) ?? null,
      positionSection: (pick('positionSection', 0) as number) ?? 0,
      positionDuedate: (pick('positionDuedate', 0) as number) ?? 0,
      positionAsignee: (pick('positionAsignee', 0) as number) ?? 0,
      userPosition: (pick('userPosition', 0) as number) ?? 0,
      trackingTimes: cached.trackingTimes ?? [],
      totalTrackedTime: cached.totalTrackedTime ?? 0,
      recurrentFrequency: (pick('recurrentFrequency', null) as string | null) ?? null,
      recurrentAmount: (pick('recurrentAmount', null) as number | null) ?? null,
      completedAt: (pick('completedAt', null) as string | null) ?? null,
      cover: (pick('cover', null) as string | null) ?? null,
      stateProject: stateRecord(has(draft, 'stateProject') ? draft.stateProject : cached.stateProject),
      project: spaceRecord(has(draft, 'project') ? draft.project : cached.project),
      updated: now,
      updatedAt: now,
      unread: 0,
      description: (pick('description', EMPTY_DOCUMENT) as string) ?? EMPTY_DOCUMENT,
      lastMessage: cached.lastMessage ?? new Date(0).toISOString(),
      length: lengthRecord(draft.length, cached.length),
      deadline: has(draft, 'deadline') ? isoDate(draft.deadline) : (cached.deadline ?? null),
      priority: has(draft, 'priority') ? (draft.priority ?? null) : (cached.priority ?? null),
      parentTask: has(draft, 'parentTask') ? parentRecord(draft.parentTask) : (cached.parentTask ?? null),
      sprint: has(draft, 'sprint') ? (draft.sprint ? typed<Tag>('Tag')(draft.sprint) : null) : (cached.sprint ?? null),
      tags: (has(draft, 'tags') ? (draft.tags ?? []) : (cached.tags ?? [])).map(typed<Tag>('Tag')),
      users: (has(draft, 'users') ? (draft.users ?? []) : (cached.users ?? [])).map(userRecord),
      followers: (has(draft, 'followers') ? (draft.followers ?? []) : (cached.followers ?? [])).map(userRecord),
      githubLinks: cached.githubLinks ?? [],
      messages: cached.messages ?? [],
      files: cached.files ?? [],
      createdAt: cached.createdAt ?? now,
    } as Task,
  };
}

const COPY_OFFSET = 0.00001;

/** The copy of a cached task, sorted just after its source. */
export function duplicateTask(id: string, source: Task): { duplicateTask: Task } {
  const { ediTask: copy } = ediTask({ id }, source);
  const now = nowText();
  return {
    duplicateTask: {
      ...copy,
      idCode: '',
      positionSection: (source.positionSection ?? 0) + COPY_OFFSET,
      positionDuedate: (source.positionDuedate ?? 0) + COPY_OFFSET,
      positionAsignee: (source.positionAsignee ?? 0) + COPY_OFFSET,
      createdAt: now,
      messages: [],
      files: [],
      unread: 0,
    },
  };
}

export function delTask(
  id: string,
  parent: Pick<Task, 'id'> | null | undefined,
): { delTask: Pick<Task, 'id' | '__typename' | 'parentTask'> } {
  return {
    delTask: { __typename: 'Task', id, parentTask: parent ? ({ __typename: 'Task', id: parent.id } as Task) : null },
  };
}

/** The cached task with its followers already changed by the caller. */
export function followTask(task: Task): { followTask: Task } {
  return { followTask: { ...task, followers: (task.followers ?? []).map(userRecord) } };
}

export function unfollowTask(task: Task): { unfollowTask: Task } {
  return { unfollowTask: { ...task, followers: (task.followers ?? []).map(userRecord) } };
}
