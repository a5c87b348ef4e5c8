import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { gql } from '@apollo/client';
import { createCache } from './create-cache';
import { createCacheWithPersistence, type CacheEnvironment } from './create-cache-with-persistence';
import { CACHE_SNAPSHOT_KEY, MAX_SNAPSHOT_CHARS, PERSIST_DEBOUNCE_MS, createCachePersistence } from './persistence';

const USER = gql`
  query GetUser {
    getUser {
      id
      firstname
    }
  }
`;
const userData = (id: string, firstname = 'Ada') => ({ getUser: { __typename: 'User', id, firstname } });
const snapshotOf = (data: ReturnType<typeof userData>) => {
  const cache = createCache();
  cache.writeQuery({ query: USER, data });
  return JSON.stringify(cache.extract());
};

function environment(standalone = true): CacheEnvironment {
  return { isStandalone: () => standalone, storage: () => localStorage, log: () => {} };
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
});
afterEach(() => vi.useRealTimers());

describe('cache persistence', () => {
  it('keeps nothing in a browser tab', async () => {
    const cache = await createCacheWithPersistence(environment(false));
    cache.writeQuery({ query: USER, data: userData('u1') });
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS * 2);
    expect(localStorage.length).toBe(0);
  });

  it.each([
    ['absent', null],
    ['an older version', '1'],
  ])('drops a snapshot when the schema version is %s and records version 2', async (_label, version) => {
    if (version) localStorage.setItem('apollo-schema-version', version);
    localStorage.setItem(CACHE_SNAPSHOT_KEY, snapshotOf(userData('u1')));
    const cache = await createCacheWithPersistence(environment());
    await vi.advanceTimersByTimeAsync(10);
    expect(localStorage.getItem(CACHE_SNAPSHOT_KEY)).toBeNull();
    expect(localStorage.getItem('apollo-schema-version')).toBe('2');
    expect(cache.readQuery({ query: USER })).toBeNull();
  });

  it('restores a current snapshot in the background, under data the page already has', async () => {
    localStorage.setItem('apollo-schema-version', '2');
    localStorage.setItem(CACHE_SNAPSHOT_KEY, snapshotOf(userData('u1', 'Stored')));
    const cache = await createCacheWithPersistence(environment());
    expect(cache.readQuery({ query: USER })).toBeNull();

    await vi.advanceTimersByTimeAsync(0);
    expect(cache.readQuery({ query: USER })).toEqual(userData('u1', 'Stored'));

    // A fresh answer written before a restore is not overwritten by it.
    const second = await createCacheWithPersistence(environment());
    second.writeQuery({ query: USER, data: userData('u1', 'Fresh') });
    await vi.advanceTimersByTimeAsync(0);
    expect(second.readQuery({ query: USER })).toEqual(userData('u1', 'Fresh'));
  });

  it('persists after writes, not after reads, and clears the snapshot with the store', async () => {
    localStorage.setItem('apollo-schema-version', '2');
    const cache = await createCacheWithPersistence(environment());
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    cache.readQuery({ query: USER });
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS * 2);
    expect(setItem).not.toHaveBeenCalled();

    cache.writeQuery({ query: USER, data: userData('u1') });
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS);
    expect(JSON.parse(localStorage.getItem(CACHE_SNAPSHOT_KEY) ?? '{}')).toHaveProperty(['User:u1']);

    await cache.reset();
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS);
    expect(JSON.parse(localStorage.getItem(CACHE_SNAPSHOT_KEY) ?? '{}')).not.toHaveProperty(['User:u1']);
  });

  it('deletes an oversized snapshot and stops persisting for the page', async () => {
    expect(MAX_SNAPSHOT_CHARS).toBe(5_242_880);
    const cache = createCache();
    const persistence = createCachePersistence(cache, { storage: localStorage, maxSize: 200 });
    cache.writeQuery({ query: USER, data: userData('u1') });
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS);
    expect(localStorage.getItem(CACHE_SNAPSHOT_KEY)).not.toBeNull();

    cache.writeQuery({ query: USER, data: userData('u1', 'x'.repeat(300)) });
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS);
    expect(localStorage.getItem(CACHE_SNAPSHOT_KEY)).toBeNull();
    expect(persistence.isPaused()).toBe(true);

    cache.writeQuery({ query: USER, data: userData('u1', 'small') });
    await vi.advanceTimersByTimeAsync(PERSIST_DEBOUNCE_MS);
    expect(localStorage.getItem(CACHE_SNAPSHOT_KEY)).toBeNull();
  });

  it('goes on without persistence when storage fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const cache = await createCacheWithPersistence({
      ...environment(),
      storage: () => {
        throw new Error('SecurityError');
      },
    });
    cache.writeQuery({ query: USER, data: userData('u1') });
    expect(cache.readQuery({ query: USER })).toEqual(userData('u1'));
    expect(error).toHaveBeenCalledWith('Cache persistence failed, continuing without cache:', expect.any(Error));
  });

  it('discards an unreadable snapshot', async () => {
    localStorage.setItem('apollo-schema-version', '2');
    localStorage.setItem(CACHE_SNAPSHOT_KEY, '{broken');
    const cache = await createCacheWithPersistence(environment());
    await vi.advanceTimersByTimeAsync(0);
    expect(localStorage.getItem(CACHE_SNAPSHOT_KEY)).toBeNull();
    cache.writeQuery({ query: USER, data: userData('u1') });
    expect(cache.readQuery({ query: USER })).toEqual(userData('u1'));
  });
});
