import { useCallback, useMemo, useState } from 'react';
import type { FilterType } from '@/js/types';
import {
  applyForcedDisplay,
  defaultDisplay,
  readStoredDisplay,
  writeStoredDisplay,
  type DisplayContext,
  type DisplayKind,
} from './display-settings';

export interface UseDisplayResult {
  filters: FilterType;
  defaultFilters: FilterType;
  handleFilter: (next: Partial<FilterType>) => void;
}

/** Display settings of a screen, remembered per space and read again when the space changes. */
export function useDisplay(kind: DisplayKind, context: DisplayContext = {}): UseDisplayResult {
  const spaceId = context.spaceId ?? null;
  const category = context.category ?? null;
  const storageKey = `${kind}:${spaceId ?? ''}`;
  const [state, setState] = useState(() => ({ key: storageKey, settings: readStoredDisplay(kind, spaceId, localStorage) }));
  // Another space: its own stored settings, read during render so the first frame is right.
  let current = state;
  if (state.key !== storageKey) {
    current = { key: storageKey, settings: readStoredDisplay(kind, spaceId, localStorage) };
    setState(current);
  }
  const settings = current.settings;

  const handleFilter = useCallback(
    (next: Partial<FilterType>) => {
      setState((previous) => {
        const base = previous.key === storageKey ? previous.settings : readStoredDisplay(kind, spaceId, localStorage);
        const merged = { ...base, ...next };
        writeStoredDisplay(kind, spaceId, merged, localStorage);
        return { key: storageKey, settings: merged };
      });
    },
    [kind, spaceId, storageKey],
  );

  const filters = useMemo(() => applyForcedDisplay(kind, settings, { spaceId, category }), [kind, settings, spaceId, category]);
  const defaultFilters = useMemo(
    () => applyForcedDisplay(kind, defaultDisplay(kind, spaceId), { spaceId, category }),
    [kind, spaceId, category],
  );
  return { filters, defaultFilters, handleFilter };
}
