import { useCallback } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { SIGNED_UPLOAD_URL_QUERY } from '@/js/queries';

interface SignedUploadData {
  signedUploadURL: { original?: string | null } | null;
}

/**
 * Asks the service for a signed PUT address for a storage path and media type. Rejects when the
 * service refuses or answers without an address; the answer is never cached, since each address
 * expires and is good for one object.
 */
export function useSignUpload(): (path: string, type: string) => Promise<string> {
  const client = useApolloClient();
  return useCallback(
    async (path: string, type: string) => {
      const { data } = await client.query<SignedUploadData>({
        query: SIGNED_UPLOAD_URL_QUERY,
        variables: { filename: path, filetype: type },
        fetchPolicy: 'no-cache',
      });
      const url = data?.signedUploadURL?.original;
      if (!url) throw new Error('No upload address was given');
      return url;
    },
    [client],
  );
}
