import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_FILE } from '@/js/queries';
import type { File as FileRecord } from '@/js/types';
import { findFileInCache, updateFileCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';

export interface FileChange {
  file: string;
  name?: string;
  shared?: boolean;
  folder?: string | null;
  project?: string;
}

interface EdiFileData {
  ediFile: FileRecord | null;
}

const asRef = (typename: string, id: string | null | undefined) => (id ? { __typename: typename, id } : null);

/** `ediFile(change)`: shown at once as the cached file with the change, withdrawn if refused. */
export function useFileUpdate() {
  const client = useApolloClient();
  const [mutate] = useMutation<EdiFileData>(EDI_FILE);
  const ediFile = useCallback(
    async (change: FileChange) => {
      const cached = findFileInCache(client, change.file) as FileRecord | undefined;
      const { file, ...fields } = change;
      const provisional = cached && {
        ...cached,
        __typename: 'File',
        id: file,
        ...(fields.name !== undefined && { name: fields.name }),
        ...(fields.shared !== undefined && { shared: fields.shared }),
        ...('folder' in fields && { folder: asRef('Folder', fields.folder) }),
        ...(fields.project !== undefined && { project: asRef('Project', fields.project) }),
      };
      const data = await settleMutation(
        mutate({
          variables: change,
          ...(provisional && { optimisticResponse: { ediFile: provisional as FileRecord } }),
          update: (cache, { data: answer }) => updateFileCache(cache, answer?.ediFile as never),
        }),
        'Changing the file failed:',
      );
      return data?.ediFile ?? null;
    },
    [client, mutate],
  );
  return { ediFile };
}
