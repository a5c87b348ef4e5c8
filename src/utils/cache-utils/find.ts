import { isReference, type ApolloClient, type ApolloCache } from '@apollo/client';
import { GET_WALL } from '@/js/queries';
import { getCache, idOf, isPlainObject, type CacheOrClient } from './common';

type Snapshot = Record<string, Record<string, unknown> | undefined>;
export type CachedRecord = Record<string, unknown> & { id?: unknown; __typename?: string };

const LIST_FIELDS = ['users', 'files', 'tags', 'subtasks', 'messages', 'followers', 'trackingTimes'];
const SINGLE_FIELDS = ['project', 'sprint', 'stateProject', 'parentTask', 'folder', 'author', 'state', 'wall', 'length', 'user'];
const TIME_ENTRY_USER_FIELDS = ['__typename', 'id', 'firstname', 'lastname', 'profileImg'];

function snapshotOf(cache: ApolloCache): Snapshot {
  return (cache.extract(true) ?? {}) as Snapshot;
}

/** A shallow copy with the references of the usual nested fields replaced by their records. */
export function resolveRecord(record: CachedRecord, snapshot: Snapshot, path: ReadonlySet<string> = new Set()): CachedRecord {
  const key = `${record.__typename ?? ''}:${String(record.id ?? '')}`;
  const within = new Set(path).add(key);
  const resolveRef = (value: unknown): unknown => {
    if (!isReference(value)) return value;
    const target = snapshot[value.__ref];
    if (!target) return value;
    if (within.has(value.__ref)) return target;
    return resolveRecord(target as CachedRecord, snapshot, within);
  };
  const result: CachedRecord = { ...record };
  for (const field of LIST_FIELDS) {
    const list = result[field];
    if (Array.isArray(list) && list.some(isReference)) {
      result[field] = list.filter((entry) => entry !== null && entry !== undefined).map(resolveRef);
    }
  }
  for (const field of SINGLE_FIELDS) {
    if (isReference(result[field])) result[field] = resolveRef(result[field]);
  }
  if (record.__typename === 'TrackingTime' && isPlainObject(result.user)) {
    const user = result.user;
    result.user = Object.fromEntries(TIME_ENTRY_USER_FIELDS.filter((name) => name in user).map((name) => [name, user[name]]));
  }
  return result;
}

/** A cached record by id (and type name), its nested references resolved; optimistic results included. */
export function findItemInCache(target: CacheOrClient, id: unknown, typename?: string): CachedRecord | undefined {
  try {
    const wanted = idOf(id);
    if (!wanted) return undefined;
    const cache = getCache(target);
    const snapshot = snapshotOf(cache);
    if (typename) {
      try {
        const key = cache.identify({ __typename: typename, id: wanted } as never);
        const record = key ? snapshot[key] : undefined;
        if (record) return resolveRecord(record as CachedRecord, snapshot);
      } catch (error) {
        console.error(`Cache identify failed for ${typename} ${wanted}:`, error);
      }
    }
    for (const [key, record] of Object.entries(snapshot)) {
      if (!record || (typename && !key.includes(typename))) continue;
      if (record.id !== undefined && String(record.id) === wanted) return resolveRecord(record as CachedRecord, snapshot);
    }
    return undefined;
  } catch {
    return undefined;
  }
}

export const findIdInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id);
export const findUserInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'User');
export const findProjectInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Project');
export const findTaskInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Task');
export const findFileInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'File');
export const findDocInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Wall');
/** States are `StateType` records. */
export const findStateProjectInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'StateType');
export const findTagInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Tag');
export const findFolderInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Folder');
export const findEventInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Event');
export const findVideocallInCache = (target: CacheOrClient, id: unknown) => findItemInCache(target, id, 'Videocall');

/** A list (a tag marked as sprint) by id. */
export function findSprintInCache(target: CacheOrClient, id: unknown): CachedRecord | undefined {
  const tag = findTagInCache(target, id);
  return tag?.isSprint === true ? tag : undefined;
}

/** The cached document, or (unless only the cache may be asked) the service's. */
export async function findDocInCacheOrNot(client: ApolloClient, id: string, cacheOnly = true): Promise<CachedRecord | undefined> {
  const cached = findDocInCache(client, id);
  if (cached || cacheOnly) return cached;
  try {
    const result = await client.query<{ getWall?: CachedRecord | null }>({ query: GET_WALL, variables: { id } });
    return result.data?.getWall ?? undefined;
  } catch (error) {
    console.error('Error querying GET_WALL:', error);
    return undefined;
  }
}

function taskRecords(snapshot: Snapshot): [string, CachedRecord][] {
  return Object.entries(snapshot).filter((entry): entry is [string, CachedRecord] => entry[0].startsWith('Task:') && !!entry[1]);
}

/** The cached subtasks of a task, resolved, in storage order. */
export function findSubtasksInCache(target: CacheOrClient, parentId: string): CachedRecord[] {
  try {
    const snapshot = snapshotOf(getCache(target));
    const parentKey = `Task:${parentId}`;
    return taskRecords(snapshot)
      .filter(([, record]) => isReference(record.parentTask) && record.parentTask.__ref === parentKey)
      .map(([, record]) => resolveRecord(record, snapshot));
  } catch {
    return [];
  }
}

/** Subtask counts per parent id from one scan of the cached tasks. */
export function buildSubtaskCountMap(target: CacheOrClient): Map<string, number> {
  const counts = new Map<string, number>();
  try {
    for (const [, record] of taskRecords(snapshotOf(getCache(target)))) {
      const parentId = idOf(record.parentTask);
      if (parentId) counts.set(parentId, (counts.get(parentId) ?? 0) + 1);
    }
  } catch {
    return new Map();
  }
  return counts;
}
