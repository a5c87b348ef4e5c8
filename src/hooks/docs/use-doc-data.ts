import { useCallback, useRef, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_WALL, GET_WALLS } from '@/js/queries';
import type { FilterType, WallType } from '@/js/types';
import { useParams } from '@/hooks/use-params-wrapper';

export const ITEMS_PER_PAGE = 20;

export interface UseDocDataOptions {
  projectId?: string;
  folderId?: string;
  filters?: FilterType;
  docId?: string;
  forceDoc?: boolean;
  skipDocs?: boolean;
  category?: string;
}

/** The list's variables: a folder, else a space, else every document the user can see. */
export function docListVariables(projectId?: string, folderId?: string): { folder?: string; project?: string } {
  if (folderId) return { folder: folderId };
  if (projectId) return { project: projectId };
  return {};
}

/** The documents of a folder, a space or all spaces (paged), and one document by id. */
export function useDocData({ projectId, folderId, docId, forceDoc, skipDocs, category }: UseDocDataOptions = {}) {
  const route = useParams();
  const listCategory = category ?? route.category;
  const skipList = !!skipDocs || (!!listCategory && listCategory !== 'docs');
  const variables = docListVariables(projectId, folderId);
  const paged = !variables.folder && !variables.project;
  const list = useQuery<{ getWalls: WallType[] | null }>(GET_WALLS, {
    variables: paged ? { ...variables, offset: 0, limit: ITEMS_PER_PAGE } : variables,
    skip: skipList,
    fetchPolicy: 'cache-and-network',
  });
  const single = useQuery<{ getWall: WallType | null }>(GET_WALL, {
    variables: { id: docId ?? '' },
    skip: !forceDoc || !docId,
  });
  const docs = list.data?.getWalls ?? [];
  const [hasMore, setHasMore] = useState(true);
  const [fetchingMore, setFetchingMore] = useState(false);
  const fetching = useRef(false);

  const loadMoreDocs = useCallback(async (): Promise<boolean> => {
    if (!paged || !hasMore || list.loading || fetching.current) return false;
    fetching.current = true;
    setFetchingMore(true);
    try {
      const held = list.data?.getWalls ?? [];
      const page = await list.fetchMore({
        variables: { offset: held.length, limit: ITEMS_PER_PAGE },
        updateQuery: (previous, { fetchMoreResult }) => {
          const known = new Set((previous.getWalls ?? []).map((doc) => doc.id));
          const fresh = (fetchMoreResult?.getWalls ?? []).filter((doc) => !known.has(doc.id));
          return { getWalls: [...(previous.getWalls ?? []), ...fresh] };
        },
      });
      setHasMore((page.data?.getWalls?.length ?? 0) === ITEMS_PER_PAGE);
      return true;
    } finally {
      fetching.current = false;
      setFetchingMore(false);
    }
  }, [paged, hasMore, list]);

  const doc = forceDoc ? (single.data?.getWall ?? undefined) : docs.find((entry) => entry.id === docId);
  return {
    doc,
    docs,
    loading: list.loading || fetchingMore,
    loadMoreDocs,
    hasMore: paged ? hasMore : false,
  };
}
