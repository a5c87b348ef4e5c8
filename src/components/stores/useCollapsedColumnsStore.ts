import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';

export const COLLAPSED_COLUMNS_KEY = 'collapsed-columns-storage';
/** Key used outside any space. */
export const PERSONAL_SPACE_KEY = 'personal';

export interface CollapsedColumnsState {
  collapsedByProject: Record<string, Set<string>>;
  isCollapsed: (spaceKey: string, columnId: string) => boolean;
  toggleCollapsed: (spaceKey: string, columnId: string) => void;
  setCollapsed: (spaceKey: string, columnId: string, collapsed: boolean) => void;
}

interface StoredCollapsedColumns {
  collapsedByProject: Record<string, string[]>;
}

function withColumn(
  current: Record<string, Set<string>>,
  spaceKey: string,
  columnId: string,
  collapsed: boolean,
): Record<string, Set<string>> {
  // A new set per change, so selectors comparing by identity see it.
  const next = new Set(current[spaceKey] ?? []);
  if (collapsed) next.add(columnId);
  else next.delete(columnId);
  return { ...current, [spaceKey]: next };
}

function fromStored(stored: unknown): Record<string, Set<string>> {
  const result: Record<string, Set<string>> = {};
  const map = (stored as Partial<StoredCollapsedColumns> | null)?.collapsedByProject;
  if (!map || typeof map !== 'object') return result;
  for (const [spaceKey, ids] of Object.entries(map)) {
    if (Array.isArray(ids)) result[spaceKey] = new Set(ids.filter((id) => typeof id === 'string'));
  }
  return result;
}

export const useCollapsedColumnsStore = create<CollapsedColumnsState>()(
  persist(
    (set, get) => ({
      collapsedByProject: {},
      isCollapsed: (spaceKey, columnId) => get().collapsedByProject[spaceKey]?.has(columnId) ?? false,
      toggleCollapsed: (spaceKey, columnId) =>
        set((state) => ({
          collapsedByProject: withColumn(
            state.collapsedByProject,
            spaceKey,
            columnId,
            !state.collapsedByProject[spaceKey]?.has(columnId),
          ),
        })),
      setCollapsed: (spaceKey, columnId, collapsed) =>
        set((state) => ({
          collapsedByProject: withColumn(state.collapsedByProject, spaceKey, columnId, collapsed),
        })),
    }),
    {
      name: COLLAPSED_COLUMNS_KEY,
      version: 0,
      storage: createJSONStorage(() => localStorage),
      partialize: (state): StoredCollapsedColumns => ({
        collapsedByProject: Object.fromEntries(Object.entries(state.collapsedByProject).map(([key, ids]) => [key, [...ids]])),
      }),
      merge: (stored, current) => ({ ...current, collapsedByProject: fromStored(stored) }),
    },
  ),
);
