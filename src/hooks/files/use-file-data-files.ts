import { useCallback, useMemo, useRef, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_FILE, GET_FILES } from '@/js/queries';
import type { ExtendedFile, FilterType } from '@/js/types';
import { filterItems, matchesSearch, sortItems } from '@/hooks/tasks';
import { fileListScope, hasMoreAfter, ITEMS_PER_PAGE } from './file-pages';

export interface UseFileDataFilesOptions {
  projectId?: string | null;
  folderId?: string | null;
  taskId?: string | null;
  privatId?: string | null;
  filters?: FilterType;
  fileId?: string | null;
  forceFile?: boolean;
  skipFiles?: boolean;
}

interface GetFilesData {
  getFiles: ExtendedFile[] | null;
}

interface GetFileData {
  getFile: ExtendedFile | null;
}

/** A scope's files, filtered and ordered by the display settings, with paging. */
export function useFileDataFiles(options: UseFileDataFilesOptions = {}) {
  const { filters, fileId, forceFile = false, skipFiles = false } = options;
  const scope = useMemo(
    () => fileListScope(options),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [options.folderId, options.taskId, options.projectId, options.privatId],
  );
  const scopeKey = JSON.stringify(scope);
  const list = useQuery<GetFilesData>(GET_FILES, {
    variables: { ...scope, offset: 0, limit: ITEMS_PER_PAGE },
    skip: skipFiles,
    notifyOnNetworkStatusChange: false,
  });
  const single = useQuery<GetFileData>(GET_FILE, { variables: { file: fileId }, skip: !forceFile || !fileId });

  const [paging, setPaging] = useState({ key: scopeKey, hasMore: true, firstSeen: false });
  const pageLoading = useRef(false);
  const raw = useMemo(() => list.data?.getFiles ?? [], [list.data]);
  let current = paging;
  if (paging.key !== scopeKey) {
    current = { key: scopeKey, hasMore: true, firstSeen: false };
    setPaging(current);
  }
  if (!current.firstSeen && list.data?.getFiles && !list.loading) {
    current = { ...current, firstSeen: true, hasMore: hasMoreAfter(list.data.getFiles.length, true) };
    setPaging(current);
  }

  const files = useMemo(() => {
    if (!filters) return raw;
    return raw
      .filter((file) => filterItems(file as never, filters) && matchesSearch(file as never, filters.search))
      .sort((a, b) => sortItems(a as never, b as never, filters));
  }, [raw, filters]);

  const { fetchMore, loading } = list;
  const loadMoreFiles = useCallback(async (): Promise<boolean> => {
    if (pageLoading.current || loading || !current.hasMore) return false;
    pageLoading.current = true;
    try {
      const { data } = await fetchMore({ variables: { ...scope, offset: raw.length, limit: ITEMS_PER_PAGE } });
      const page = data?.getFiles ?? [];
      setPaging((previous) => ({ ...previous, hasMore: hasMoreAfter(page.length, false) }));
      return page.length > 0;
    } catch (error) {
      console.warn('Loading more files failed:', error);
      return false;
    } finally {
      pageLoading.current = false;
    }
  }, [current.hasMore, fetchMore, loading, raw.length, scope]);

  const file = forceFile ? (single.data?.getFile ?? undefined) : raw.find((entry) => entry.id === fileId);
  return {
    file,
    files,
    loading: list.loading || single.loading,
    hasMore: current.hasMore,
    filesError: list.error ?? single.error,
    refetchFiles: list.refetch,
    loadMoreFiles,
  };
}
