import type { InMemoryCache, NormalizedCacheObject } from '@apollo/client';

export const CACHE_SNAPSHOT_KEY = 'apollo-cache-persist';
export const CACHE_SCHEMA_VERSION_KEY = 'apollo-schema-version';
export const CACHE_SCHEMA_VERSION = '2';
/** 5 MiB of JSON text. */
export const MAX_SNAPSHOT_CHARS = 5_242_880;
export const PERSIST_DEBOUNCE_MS = 1000;

export interface SnapshotStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
  removeItem(key: string): void;
}

export interface CachePersistenceOptions {
  storage: SnapshotStorage;
  maxSize?: number;
  debounceMs?: number;
  log?: (message: string, ...details: unknown[]) => void;
}

export interface CachePersistence {
  /** Loads the stored snapshot under what the page already holds. */
  restore(): void;
  /** Writes the snapshot now (normally done after writes, debounced). */
  persist(): void;
  purge(): void;
  isPaused(): boolean;
}

const WRITING_METHODS = ['write', 'modify', 'evict', 'reset'] as const;

/**
 * Data the page received before the restore is newer than the snapshot, so it wins,
 * including root fields already answered.
 */
function mergeUnder(snapshot: NormalizedCacheObject, current: NormalizedCacheObject): NormalizedCacheObject {
  const merged: NormalizedCacheObject = { ...snapshot, ...current };
  if (snapshot.ROOT_QUERY && current.ROOT_QUERY) {
    merged.ROOT_QUERY = { ...snapshot.ROOT_QUERY, ...current.ROOT_QUERY };
  }
  return merged;
}

export function createCachePersistence(cache: InMemoryCache, options: CachePersistenceOptions): CachePersistence {
  const { storage, maxSize = MAX_SNAPSHOT_CHARS, debounceMs = PERSIST_DEBOUNCE_MS, log = () => {} } = options;
  let paused = false;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const persist = (): void => {
    timer = undefined;
    if (paused) return;
    try {
      const snapshot = JSON.stringify(cache.extract());
      if (snapshot.length > maxSize) {
        // Too large to keep: the next start is cold rather than half-restored.
        paused = true;
        storage.removeItem(CACHE_SNAPSHOT_KEY);
        log(`Cache snapshot of ${snapshot.length} characters exceeds ${maxSize}; persistence stopped`);
        return;
      }
      storage.setItem(CACHE_SNAPSHOT_KEY, snapshot);
      log(`Cache persisted (${snapshot.length} characters)`);
    } catch (error) {
      log('Cache persist failed:', error);
    }
  };

  const schedule = (): void => {
    if (paused || timer !== undefined) return;
    timer = setTimeout(persist, debounceMs);
  };

  for (const method of WRITING_METHODS) {
    const original = cache[method].bind(cache) as (...args: unknown[]) => unknown;
    (cache as unknown as Record<string, unknown>)[method] = (...args: unknown[]) => {
      const result = original(...args);
      schedule();
      return result;
    };
  }

  return {
    restore: () => {
      const stored = storage.getItem(CACHE_SNAPSHOT_KEY);
      if (!stored) return;
      try {
        cache.restore(mergeUnder(JSON.parse(stored) as NormalizedCacheObject, cache.extract()));
        log('Cache restored');
      } catch (error) {
        storage.removeItem(CACHE_SNAPSHOT_KEY);
        log('Cache restore failed, snapshot discarded:', error);
      }
    },
    persist,
    purge: () => storage.removeItem(CACHE_SNAPSHOT_KEY),
    isPaused: () => paused,
  };
}
