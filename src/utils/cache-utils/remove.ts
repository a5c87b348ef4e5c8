import type { ApolloCache } from '@apollo/client';
import { entryHasId, evictRecord, getCache, idOf, modifyRootList, type CacheOrClient, type Details } from './common';

/** Drops the id from every variant of the root field, evicting the record when a type is given. */
export function removeItemFromCache(cache: ApolloCache, id: string, fieldName: string, typename?: string): void {
  try {
    const key = String(id);
    modifyRootList(cache, fieldName, (list, details) => {
      const entries = list as unknown[];
      const kept = entries.filter((entry) => !entryHasId(entry, key, details));
      return kept.length === entries.length ? list : kept;
    });
    if (typename) evictRecord(cache, typename, key);
    cache.gc();
  } catch (error) {
    console.error(`Error removing ${id} from ${fieldName}:`, error);
  }
}

/** The same for many ids, in one pass over each variant. */
export function removeMultipleItemsFromCache(
  cache: ApolloCache,
  ids: readonly string[],
  fieldName: string,
  typename?: string,
): void {
  try {
    if (!ids.length) return;
    const wanted = new Set(ids.map(String));
    modifyRootList(cache, fieldName, (list, details) => {
      const entries = list as unknown[];
      const kept = entries.filter((entry) => {
        const id = idOf(entry) ?? idOf(details.readField('id', entry as never));
        return id === undefined || !wanted.has(id);
      });
      return kept.length === entries.length ? list : kept;
    });
    if (typename) for (const id of wanted) evictRecord(cache, typename, id);
    cache.gc();
  } catch (error) {
    console.error(`Error removing multiple items from ${fieldName}:`, error);
  }
}

const named =
  (fieldName: string, typename: string) =>
  (cache: ApolloCache, id: string): void =>
    removeItemFromCache(cache, id, fieldName, typename);

const namedMany =
  (fieldName: string, typename: string) =>
  (cache: ApolloCache, ids: readonly string[]): void =>
    removeMultipleItemsFromCache(cache, ids, fieldName, typename);

export const removeFileFromCache = named('getFiles', 'File');
export const removeMessageFromCache = named('getMessages', 'Message');
export const removeNotificationFromCache = named('getNotifications', 'Notification');
export const removeDocFromCache = named('getWalls', 'Wall');
export const removeEventFromCache = named('getEvents', 'Event');
export const removeAiMessageFromCache = named('getAiMessages', 'MessageAi');
export const removeAiConversationFromCache = named('getAiConversations', 'ConversationAi');
export const removeFolderFromCache = named('getFolders', 'Folder');
export const removeProjectFromCache = named('getProjects', 'Project');
export const removeTagFromCache = named('getTags', 'Tag');
/** States are `StateType` records, the name the service gives them. */
export const removeStateFromCache = named('getStatesProject', 'StateType');
export const removeMultipleFilesFromCache = namedMany('getFiles', 'File');
export const removeMultipleMessagesFromCache = namedMany('getMessages', 'Message');

/** Evicts a reaction and drops it from the reactions of every cached message. */
export function removeReactionCache(target: CacheOrClient, reactionId: string | null | undefined): void {
  try {
    if (!reactionId) {
      console.error('removeReactionCache: Invalid reaction ID');
      return;
    }
    const cache = getCache(target);
    const id = String(reactionId);
    const messageKeys = new Set<string>();
    modifyRootList(cache, 'getMessages', (list) => {
      for (const entry of list as unknown[]) {
        const key = (entry as { __ref?: unknown } | null)?.__ref;
        if (typeof key === 'string') messageKeys.add(key);
      }
      return list;
    });
    for (const key of messageKeys) {
      cache.modify({
        id: key,
        fields: {
          reactions: (value: unknown, details: Details) => {
            if (!Array.isArray(value)) return value;
            const kept = value.filter((entry) => !entryHasId(entry, id, details));
            return kept.length === value.length ? value : kept;
          },
        } as never,
      });
    }
    evictRecord(cache, 'Reaction', id);
    cache.gc();
  } catch (error) {
    console.error('Error removing reaction from cache:', error);
  }
}
