import { gql, type InMemoryCache } from '@apollo/client';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { GET_TASKS } from '@/js/queries';

export function taskRecord(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return {
    __typename: 'Task',
    id,
    idCode: id,
    name: `Task ${id}`,
    color: null,
    positionSection: 1,
    positionDuedate: 1,
    positionAsignee: 1,
    userPosition: 0,
    updatedAt: null,
    deadline: null,
    parentTask: null,
    sprint: null,
    tags: [],
    priority: 1,
    stateProject: { __typename: 'StateType', id: 'sA', icon: 1, value: 'A' },
    files: [],
    users: [],
    followers: [],
    project: { __typename: 'Project', id: 'p1' },
    completedAt: null,
    recurrentFrequency: null,
    recurrentAmount: null,
    createdAt: null,
    ...fields,
  };
}

/** A task as the task view asks for it: the board's fields and the detail's. */
export function taskDetailRecord(id: string, fields: Record<string, unknown> = {}): Record<string, unknown> {
  return taskRecord(id, { cover: null, length: null, totalTrackedTime: 0, trackingTimes: [], githubLinks: [], ...fields });
}

export const state = (id: string) => ({ __typename: 'StateType', id, icon: 1, value: id });
export const user = (id: string) => ({ __typename: 'User', id });

export function newCache(): InMemoryCache {
  return createCache();
}

export function writeTasks(cache: InMemoryCache, variables: Record<string, unknown>, tasks: Record<string, unknown>[]): void {
  cache.writeQuery({ query: GET_TASKS, variables: { first: 10, skip: 0, ...variables }, data: { getTasksNew: tasks } });
}

/** Writes a root list of `{ id }` records for any field and argument set. */
export function writeList(
  cache: InMemoryCache,
  field: string,
  typename: string,
  args: Record<string, unknown> | null,
  records: Record<string, unknown>[],
): void {
  const names = new Set<string>(['id']);
  for (const record of records) for (const key of Object.keys(record)) if (key !== '__typename') names.add(key);
  const selection = [...names].map((name) => (isNested(records, name) ? `${name} { id }` : name)).join(' ');
  const argText = args
    ? `(${Object.keys(args)
        .map((key) => `${key}: $${key}`)
        .join(', ')})`
    : '';
  const varText = args
    ? `(${Object.keys(args)
        .map((key) => `$${key}: ${Array.isArray(args[key]) ? '[ID]' : 'ID'}`)
        .join(', ')})`
    : '';
  cache.writeQuery({
    query: gql(`query W${varText} { ${field}${argText} { ${selection} } }`),
    variables: args ?? {},
    data: { [field]: records.map((record) => ({ __typename: typename, ...record })) },
  });
}

function isNested(records: Record<string, unknown>[], name: string): boolean {
  return records.some((record) => typeof record[name] === 'object' && record[name] !== null);
}

/** The ids in a stored variant, in order, or undefined when it is not stored. */
export function idsIn(cache: InMemoryCache, storeFieldName: string): string[] | undefined {
  const root = (cache.extract() as Record<string, Record<string, unknown>>).ROOT_QUERY ?? {};
  const list = root[storeFieldName];
  if (!Array.isArray(list)) return undefined;
  return list.map((entry: { __ref?: string; id?: string }) => (entry.__ref ? entry.__ref.split(':')[1] : String(entry.id)));
}

export function record(cache: InMemoryCache, key: string): Record<string, unknown> | undefined {
  return (cache.extract() as Record<string, Record<string, unknown> | undefined>)[key];
}
