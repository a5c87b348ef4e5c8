import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { EDI_FOLDER } from '@/js/queries';
import type { FolderType } from '@/js/types';
import { settleMutation } from '@/utils/apollo/settle-mutation';

/** `updateFolder(folderId, name)`: renames; the cached record takes the new name from the answer. */
export function useFolderUpdate() {
  const [ediFolder] = useMutation<{ ediFolder: FolderType | null }>(EDI_FOLDER);
  const updateFolder = useCallback(
    async (folderId: string, name: string) => {
      const trimmed = name.trim();
      if (!trimmed) return null;
      const data = await settleMutation(
        ediFolder({ variables: { folder: folderId, name: trimmed } }),
        'Renaming the folder failed:',
      );
      return data?.ediFolder ?? null;
    },
    [ediFolder],
  );
  return { updateFolder, ediFolder };
}
