import type { ApolloClient } from '@apollo/client';
import { SIGNED_DOWNLOAD_PUBLIC_URL_QUERY } from '@/js/queries';
import type { File as FileRecord } from '@/js/types';

/** A fresh signed address for the file, else its own `url`, else null. Never throws. */
export async function downloadAddress(client: ApolloClient, file: Pick<FileRecord, 'id' | 'url'>): Promise<string | null> {
  try {
    const { data } = await client.query<{ signedDownloadPublicURL: string | null }>({
      query: SIGNED_DOWNLOAD_PUBLIC_URL_QUERY,
      variables: { file: file.id },
      fetchPolicy: 'no-cache',
    });
    if (data?.signedDownloadPublicURL) return data.signedDownloadPublicURL;
  } catch (error) {
    console.warn('No signed address for the file; using its own:', error);
  }
  return file.url ?? null;
}

/** The body of the file's bytes, or a thrown Error naming the status. */
export async function openFileBody(client: ApolloClient, file: Pick<FileRecord, 'id' | 'url'>): Promise<Response> {
  const address = await downloadAddress(client, file);
  if (!address) throw new Error('The file has no address');
  const response = await fetch(address);
  if (!response.ok) throw new Error(`The file could not be fetched (status ${response.status})`);
  return response;
}
