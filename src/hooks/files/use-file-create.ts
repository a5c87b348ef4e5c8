import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { SET_FILE } from '@/js/queries';
import type { File as FileRecord } from '@/js/types';
import { updateFileCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';

interface SetFileData {
  setFile: FileRecord | null;
}

/** `setFile(variables)`: creates a file record and files it into every matching cached list. */
export function useFileCreate() {
  const [mutate] = useMutation<SetFileData>(SET_FILE);
  const setFile = useCallback(
    async (variables: Record<string, unknown>) => {
      const data = await settleMutation(
        mutate({
          variables,
          update: (cache, { data: answer }) => updateFileCache(cache, answer?.setFile as never),
        }),
        'Creating the file record failed:',
      );
      return data?.setFile ?? null;
    },
    [mutate],
  );
  return { setFile };
}
