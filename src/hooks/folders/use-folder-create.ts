import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { GET_FOLDERS, SET_FOLDER } from '@/js/queries';
import type { FolderType } from '@/js/types';
import { useSpaceData } from '@/hooks/spaces';
import { settleMutation } from '@/utils/apollo/settle-mutation';

export interface UseFolderCreateOptions {
  projectId?: string | null;
  folderId?: string | null;
  type: string;
}

/** `createFolder(name)`: a folder in the space (else the personal one) inside the current folder. */
export function useFolderCreate({ projectId, folderId, type }: UseFolderCreateOptions) {
  const { personalSpace } = useSpaceData();
  const [mutate] = useMutation<{ setFolder: FolderType | null }>(SET_FOLDER);
  const createFolder = useCallback(
    async (name: string) => {
      const project = projectId ?? personalSpace?.id;
      if (!project || !name.trim()) return null;
      const variables = { type, project, folder: folderId ?? null };
      const data = await settleMutation(
        mutate({
          variables: { name: name.trim(), ...variables },
          update: (cache, { data: answer }) => {
            const created = answer?.setFolder;
            if (!created) return;
            // First in the list the screen shows, when that list is cached at all.
            cache.updateQuery<{ getFolders: FolderType[] | null }>({ query: GET_FOLDERS, variables }, (previous) =>
              previous?.getFolders
                ? { getFolders: [created, ...previous.getFolders.filter((entry) => entry.id !== created.id)] }
                : undefined,
            );
          },
        }),
        'Creating the folder failed:',
      );
      return data?.setFolder ?? null;
    },
    [folderId, mutate, personalSpace, projectId, type],
  );
  return { createFolder };
}
