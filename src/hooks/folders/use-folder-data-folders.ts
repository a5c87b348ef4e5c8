import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_FOLDER, GET_FOLDERS } from '@/js/queries';
import type { FilterType, FolderType } from '@/js/types';
import { matchesSearch, sortItems } from '@/hooks/tasks';
import { useParams } from '@/hooks/use-params-wrapper';

export interface UseFolderDataFoldersOptions {
  projectId?: string | null;
  folderId?: string | null;
  type?: string | null;
  filters?: FilterType;
}

const FOLDER_TYPES = new Set(['files', 'docs']);

/** The folders of a space at one level (the top level without a parent), of one type. */
export function useFolderDataFolders({ projectId, folderId, type, filters }: UseFolderDataFoldersOptions = {}) {
  const { category } = useParams();
  const kind = type ?? category;
  const skip = !projectId || !kind || !FOLDER_TYPES.has(kind);
  const { data, loading, error, refetch } = useQuery<{ getFolders: FolderType[] | null }>(GET_FOLDERS, {
    variables: { type: kind, project: projectId, folder: folderId ?? null },
    skip,
  });
  const folders = useMemo(() => {
    const raw = skip ? [] : (data?.getFolders ?? []);
    if (!filters) return raw;
    return raw
      .filter((folder) => matchesSearch(folder as never, filters.search))
      .sort((a, b) => sortItems(a as never, b as never, filters));
  }, [data, filters, skip]);
  return { folders, loading, error, refetch };
}

/** One folder's record, for the screen's title and its way up. */
export function useFolderDataFolder(folderId?: string | null) {
  const { data } = useQuery<{ getFolder: FolderType | null }>(GET_FOLDER, { variables: { folder: folderId }, skip: !folderId });
  return data?.getFolder ?? undefined;
}
