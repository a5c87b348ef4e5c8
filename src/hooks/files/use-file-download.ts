import { useCallback } from 'react';
import { useApolloClient } from '@apollo/client/react';
import type { File as FileRecord } from '@/js/types';
import { openFileBody } from './download-address';
import { saveBlob } from './save-blob';

const PAUSE_BETWEEN_FILES_MS = 500;

/** `downloadFiles(files)`: one after another, each saved under its name; failures are skipped. */
export function useFileDownload() {
  const client = useApolloClient();
  const downloadFiles = useCallback(
    async (files: ReadonlyArray<Pick<FileRecord, 'id' | 'url' | 'name'>>) => {
      for (const [index, file] of files.entries()) {
        try {
          const response = await openFileBody(client, file);
          saveBlob(await response.blob(), file.name ?? file.id);
        } catch (error) {
          console.warn(`Downloading ${file.name ?? file.id} failed:`, error);
        }
        // Browsers drop downloads that start in one burst.
        if (index < files.length - 1) await new Promise((resolve) => setTimeout(resolve, PAUSE_BETWEEN_FILES_MS));
      }
    },
    [client],
  );
  return { downloadFiles };
}
