import type { InMemoryCache } from '@apollo/client';
import { isDevelopment } from '@/utils/startup/config';
import { isPWA } from '@/utils/startup/display-mode';
import { createCache } from './create-cache';
import { CACHE_SCHEMA_VERSION, CACHE_SCHEMA_VERSION_KEY, createCachePersistence, type SnapshotStorage } from './persistence';

export interface CacheEnvironment {
  isStandalone: () => boolean;
  storage: () => SnapshotStorage;
  log: (message: string, ...details: unknown[]) => void;
}

const defaultEnvironment: CacheEnvironment = {
  isStandalone: isPWA,
  storage: () => window.localStorage,
  log: (message, ...details) => {
    if (isDevelopment()) console.log(`[cache-persist] ${message}`, ...details);
  },
};

/**
 * The cache, persisted between page loads only in the installed stand-alone app. A
 * snapshot from another schema version is dropped unread; the restore runs in the
 * background so start-up never waits for it.
 */
export async function createCacheWithPersistence(environment: CacheEnvironment = defaultEnvironment): Promise<InMemoryCache> {
  const cache = createCache();
  if (!environment.isStandalone()) return cache;
  try {
    const storage = environment.storage();
    const storedVersion = storage.getItem(CACHE_SCHEMA_VERSION_KEY);
    const persistence = createCachePersistence(cache, { storage, log: environment.log });
    if (storedVersion === CACHE_SCHEMA_VERSION) {
      setTimeout(() => persistence.restore(), 0);
    } else {
      persistence.purge();
      storage.setItem(CACHE_SCHEMA_VERSION_KEY, CACHE_SCHEMA_VERSION);
    }
  } catch (error) {
    console.error('Cache persistence failed, continuing without cache:', error);
  }
  return cache;
}
