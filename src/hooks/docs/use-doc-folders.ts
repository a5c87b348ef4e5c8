import { useQuery } from '@apollo/client/react';
import { GET_FOLDERS } from '@/js/queries';
import type { FolderType } from '@/js/types';

/** The document folders of a level: a folder's sub-folders, or a space's top level. */
export function useDocFolders(projectId: string | undefined, folderId?: string) {
  const { data, loading } = useQuery<{ getFolders: FolderType[] | null }>(GET_FOLDERS, {
    variables: folderId ? { type: 'docs', folder: folderId } : { type: 'docs', project: projectId, folder: null },
    skip: !projectId && !folderId,
  });
  return { folders: data?.getFolders ?? [], loading };
}
