import { isReference, type ApolloCache, type Reference } from '@apollo/client';
import type { ModifierDetails } from '@apollo/client/cache';

/** Every utility takes the client or its cache. */
export type CacheOrClient = ApolloCache | { cache: ApolloCache };

export type Details = ModifierDetails;
export type VariantModifier = (list: unknown, details: Details, args: Record<string, unknown>) => unknown;
type LooseModifier = (value: unknown, details: Details) => unknown;

export type InputRecord = Record<string, unknown> & { id?: unknown; __typename?: unknown };

export function getCache(target: CacheOrClient): ApolloCache {
  return 'modify' in target ? target : target.cache;
}

export const ROOT_QUERY = 'ROOT_QUERY';

export function hasOwn(object: object, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(object, key);
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/**
 * The arguments a stored variant was written with, read back from its storage key:
 * `field:{json}` for fields with key arguments, `field({json})` for the others, the bare
 * name for none. A key that cannot be read counts as no arguments.
 */
export function parseVariantArgs(storeFieldName: string, fieldName: string): Record<string, unknown> {
  const rest = storeFieldName.startsWith(fieldName) ? storeFieldName.slice(fieldName.length) : '';
  let json: string;
  if (rest.startsWith(':')) json = rest.slice(1);
  else if (rest.startsWith('(') && rest.endsWith(')')) json = rest.slice(1, -1);
  else return {};
  try {
    const parsed: unknown = JSON.parse(json);
    return isPlainObject(parsed) ? parsed : {};
  } catch {
    return {};
  }
}

/** The id of a plain id, a record or a reference (`Type:id`). */
export function idOf(value: unknown): string | undefined {
  if (value === null || value === undefined) return undefined;
  if (typeof value === 'string' || typeof value === 'number') return String(value);
  if (isReference(value)) {
    const key = value.__ref;
    const colon = key.indexOf(':');
    return colon >= 0 ? key.slice(colon + 1) : key;
  }
  if (isPlainObject(value) && value.id !== undefined && value.id !== null) return String(value.id);
  return undefined;
}

/** Whether a list entry (reference or record) is the record with this id. */
export function entryHasId(entry: unknown, id: string, details?: Details): boolean {
  if (isReference(entry)) {
    if (entry.__ref.includes(':')) return idOf(entry) === id;
    return String(details?.readField('id', entry) ?? '') === id;
  }
  return idOf(entry) === id;
}

export function listHasId(list: readonly unknown[], id: string, details?: Details): boolean {
  return list.some((entry) => entryHasId(entry, id, details));
}

/** Type names of nested records that may arrive without one (provisional answers). */
const NESTED_TYPENAMES: Record<string, string> = {
  users: 'User',
  followers: 'User',
  author: 'User',
  user: 'User',
  stateProject: 'StateType',
  project: 'Project',
  trackingTimes: 'TrackingTime',
  tags: 'Tag',
  sprint: 'Tag',
  parentTask: 'Task',
  subtasks: 'Task',
  files: 'File',
  file: 'File',
  folder: 'Folder',
  upfolder: 'Folder',
  privat: 'Privat',
  task: 'Task',
  meetingroom: 'Meetingroom',
  parent: 'Message',
  reactions: 'Reaction',
  wall: 'Wall',
};

/**
 * The value as the cache stores it: nested records (objects with an id and a known or
 * given type name) are written into the store and replaced by references.
 */
export function toStoreValue(value: unknown, details: Details, fieldName?: string): unknown {
  if (Array.isArray(value)) return value.map((entry) => toStoreValue(entry, details, fieldName));
  if (!isPlainObject(value) || isReference(value)) return value;
  const typename = typeof value.__typename === 'string' ? value.__typename : fieldName && NESTED_TYPENAMES[fieldName];
  const hasId = value.id !== undefined && value.id !== null;
  if (!typename || !hasId) return value;
  return storeRecord({ ...value, __typename: typename }, details);
}

/** Writes a record (its nested records as references) and returns its reference. */
export function storeRecord(record: InputRecord, details: Details): Reference | undefined {
  const normalised: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(record)) {
    normalised[key] = key === '__typename' || key === 'id' ? value : toStoreValue(value, details, key);
  }
  return details.toReference(normalised as never, true);
}

/** Key of a record in the cache, or undefined when it cannot be made. */
export function recordKey(cache: ApolloCache, typename: string, id: unknown): string | undefined {
  if (id === undefined || id === null) return undefined;
  return cache.identify({ __typename: typename, id: String(id) } as never);
}

/**
 * Replaces, on the cached record, every field the input carries (other than `id` and
 * `__typename`). Fields never stored are not added; an uncached record is not created.
 * Returns the record's fields after the patch, or undefined when it is not cached.
 */
export function patchRecord(
  cache: ApolloCache,
  typename: string,
  input: InputRecord,
  transform?: (fieldName: string, value: unknown, details: Details) => unknown,
): Record<string, unknown> | undefined {
  const id = recordKey(cache, typename, input.id);
  if (!id) return undefined;
  let stored: Record<string, unknown> | undefined;
  const modifier: LooseModifier = (value, details) => {
    stored ??= {};
    const { fieldName } = details;
    let next = value;
    if (fieldName !== 'id' && fieldName !== '__typename' && hasOwn(input, fieldName)) {
      next = transform ? transform(fieldName, input[fieldName], details) : toStoreValue(input[fieldName], details, fieldName);
    }
    stored[fieldName] = next;
    return next;
  };
  cache.modify({ id, fields: modifier as never });
  return stored;
}

/**
 * Runs the modifier on every stored variant of a root field. A variant whose value is
 * not a list is left alone; a field never stored is not created.
 */
export function modifyRootList(cache: ApolloCache, fieldName: string, modify: VariantModifier): void {
  const modifier: LooseModifier = (value, details) => {
    if (!Array.isArray(value)) return value;
    return modify(value, details, parseVariantArgs(details.storeFieldName, fieldName));
  };
  cache.modify({ id: ROOT_QUERY, fields: { [fieldName]: modifier } as never });
}

/** Runs the modifier on every stored variant of a root field, lists or not. */
export function modifyRootField(cache: ApolloCache, fieldName: string, modify: VariantModifier): void {
  const modifier: LooseModifier = (value, details) => modify(value, details, parseVariantArgs(details.storeFieldName, fieldName));
  cache.modify({ id: ROOT_QUERY, fields: { [fieldName]: modifier } as never });
}

/** Drops every entry with this id from each variant of the field. */
export function removeIdFromRootList(cache: ApolloCache, fieldName: string, id: string): void {
  modifyRootList(cache, fieldName, (list, details) => {
    const entries = list as unknown[];
    const kept = entries.filter((entry) => !entryHasId(entry, id, details));
    return kept.length === entries.length ? list : kept;
  });
}

/**
 * The shared rule of the record lists: a present entry keeps its place (now pointing at
 * the record), a matching absent one is added at the front or end, a present one that
 * no longer matches is removed.
 */
export function reconcileEntry(
  list: readonly unknown[],
  id: string,
  matches: boolean,
  details: Details,
  makeReference: () => unknown,
  where: 'prepend' | 'append' = 'prepend',
): unknown {
  const index = list.findIndex((entry) => entryHasId(entry, id, details));
  if (index >= 0 && !matches) return list.filter((_, i) => i !== index);
  if (index < 0 && matches) {
    const reference = makeReference();
    if (!reference) return list;
    return where === 'prepend' ? [reference, ...list] : [...list, reference];
  }
  return list;
}

/** Points an existing entry at the record in place, or adds it when absent. */
export function upsertEntry(
  list: readonly unknown[],
  id: string,
  details: Details,
  makeReference: () => unknown,
  where: 'prepend' | 'append' = 'prepend',
): unknown[] {
  const reference = makeReference();
  const index = list.findIndex((entry) => entryHasId(entry, id, details));
  if (!reference) return list.slice();
  if (index >= 0) {
    const next = list.slice();
    next[index] = reference;
    return next;
  }
  return where === 'prepend' ? [reference, ...list] : [...list, reference];
}

/** The record's reference: the existing one, or the input written as a new record. */
export function referenceFor(typename: string, input: InputRecord, details: Details): Reference | undefined {
  const existing = details.toReference({ __typename: typename, id: input.id } as never);
  if (existing && details.readField('__typename', existing) !== undefined) return existing;
  return storeRecord({ ...input, __typename: typename }, details);
}

export function evictRecord(cache: ApolloCache, typename: string, id: string): void {
  const key = recordKey(cache, typename, id);
  if (key) cache.evict({ id: key });
}

export function isDeletion(input: InputRecord): boolean {
  return input.delete === true;
}
