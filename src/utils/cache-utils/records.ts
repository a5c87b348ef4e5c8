// Update utilities of the records whose lists follow simple rules: patch, then point the
// existing entry at the record or add it.
import {
  evictRecord,
  getCache,
  hasOwn,
  idOf,
  isDeletion,
  modifyRootList,
  patchRecord,
  reconcileEntry,
  referenceFor,
  removeIdFromRootList,
  upsertEntry,
  type CacheOrClient,
  type InputRecord,
} from './common';
import { removeItemFromCache } from './remove';

function hasId(input: InputRecord | null | undefined): input is InputRecord & { id: string | number } {
  return !!input && input.id !== undefined && input.id !== null;
}

function upsertEverywhere(
  target: CacheOrClient,
  input: InputRecord,
  typename: string,
  fieldName: string,
  where: 'prepend' | 'append' = 'prepend',
): void {
  const cache = getCache(target);
  const id = String(input.id);
  patchRecord(cache, typename, input);
  modifyRootList(cache, fieldName, (list, details) =>
    upsertEntry(list as unknown[], id, details, () => referenceFor(typename, input, details), where),
  );
}

export function updateSpaceCache(target: CacheOrClient, space: InputRecord | null | undefined): void {
  try {
    if (!hasId(space)) return;
    upsertEverywhere(target, space, 'Project', 'getProjects');
  } catch (error) {
    console.error('Error updating project cache:', error);
  }
}

export function updateUserCache(target: CacheOrClient, user: InputRecord | null | undefined): void {
  try {
    if (!hasId(user)) return;
    upsertEverywhere(target, user, 'User', 'getUsers');
  } catch (error) {
    console.error('Error updating user cache:', error);
  }
}

export function updatePrivatCache(target: CacheOrClient, privat: InputRecord | null | undefined): void {
  try {
    if (!hasId(privat)) {
      console.warn('[updatePrivatCache] Missing required id field:', privat);
      return;
    }
    upsertEverywhere(target, privat, 'Privat', 'getPrivats');
  } catch (error) {
    console.error('Error updating privat cache:', error);
  }
}

export function updateGithubInstallationCache(target: CacheOrClient, installation: InputRecord | null | undefined): void {
  try {
    if (!hasId(installation)) return;
    upsertEverywhere(target, installation, 'GithubInstallation', 'getGithubInstallations');
  } catch (error) {
    console.error('Error updating GitHub installation cache:', error);
  }
}

/** A call whose last participant left (an empty `users` list) disappears from every list. */
export function updateVideocallCache(target: CacheOrClient, call: InputRecord | null | undefined): void {
  try {
    if (!hasId(call)) return;
    if (Array.isArray(call.users) && call.users.length === 0) {
      removeItemFromCache(getCache(target), String(call.id), 'getVideocalls', 'Videocall');
      return;
    }
    upsertEverywhere(target, call, 'Videocall', 'getVideocalls');
  } catch (error) {
    console.error('Error updating videocall cache:', error);
  }
}

/** Tags only change in place here: new tags enter lists through their creating mutation. */
export function updateTagCache(target: CacheOrClient, tag: InputRecord | null | undefined): void {
  try {
    if (!hasId(tag)) return;
    const cache = getCache(target);
    const id = String(tag.id);
    patchRecord(cache, 'Tag', tag);
    modifyRootList(cache, 'getTags', (list, details) => reconcileEntry(list as unknown[], id, true, details, () => undefined));
  } catch (error) {
    console.error('Error updating tag cache:', error);
  }
}

type Matcher = (record: Record<string, unknown>, args: Record<string, unknown>) => boolean;

const given = (args: Record<string, unknown>, key: string) => hasOwn(args, key) && args[key] !== null && args[key] !== undefined;
const sameId = (a: unknown, b: unknown) => {
  const left = idOf(a);
  return left !== undefined && left === idOf(b);
};

export const fileMatchesVariant: Matcher = (file, args) => {
  if (given(args, 'folder')) return sameId(file.folder, args.folder) || sameId(file.task, args.folder);
  if (given(args, 'task')) return sameId(file.task, args.task);
  if (given(args, 'privat')) return sameId(file.privat, args.privat);
  if (given(args, 'project'))
    return sameId(file.project, args.project) && !idOf(file.folder) && !idOf(file.task) && !idOf(file.privat);
  return true;
};

export const docMatchesVariant: Matcher = (doc, args) => {
  if (given(args, 'folder')) return sameId(doc.folder, args.folder);
  if (given(args, 'project')) return sameId(doc.project, args.project) && !idOf(doc.folder);
  return true;
};

export const folderMatchesVariant: Matcher = (folder, args) => {
  if (given(args, 'type') && folder.type !== args.type) return false;
  if (hasOwn(args, 'folder')) return args.folder === null ? !idOf(folder.upfolder) : sameId(folder.upfolder, args.folder);
  if (given(args, 'project')) return sameId(folder.project, args.project) && !idOf(folder.upfolder);
  return true;
};

function reconcileFiled(
  target: CacheOrClient,
  input: InputRecord,
  typename: string,
  fieldName: string,
  matches: Matcher,
  where: 'prepend' | 'append',
): void {
  const cache = getCache(target);
  const id = String(input.id);
  if (isDeletion(input)) {
    removeIdFromRootList(cache, fieldName, id);
    evictRecord(cache, typename, id);
    cache.gc();
    return;
  }
  const stored = patchRecord(cache, typename, input);
  const effective = { ...input, ...(stored ?? {}) };
  modifyRootList(cache, fieldName, (list, details, args) =>
    reconcileEntry(list as unknown[], id, matches(effective, args), details, () => referenceFor(typename, input, details), where),
  );
}

export function updateFileCache(target: CacheOrClient, file: InputRecord | null | undefined): void {
  try {
    if (!hasId(file)) return;
    reconcileFiled(target, file, 'File', 'getFiles', fileMatchesVariant, 'prepend');
  } catch (error) {
    console.error('Error updating file cache:', error);
  }
}

export function updateDocCache(target: CacheOrClient, doc: InputRecord | null | undefined): void {
  try {
    if (!hasId(doc)) return;
    reconcileFiled(target, doc, 'Wall', 'getWalls', docMatchesVariant, 'prepend');
  } catch (error) {
    console.error('Error updating doc cache:', error);
  }
}

export function updateFolderCache(target: CacheOrClient, folder: InputRecord | null | undefined): void {
  try {
    if (!hasId(folder)) return;
    reconcileFiled(target, folder, 'Folder', 'getFolders', folderMatchesVariant, 'append');
  } catch (error) {
    console.error('Error updating folder cache:', error);
  }
}
