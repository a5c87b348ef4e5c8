import { useEffect, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { SIGNED_DOWNLOAD_PUBLIC_URL_DOC } from '@/js/queries';
import { config } from '@/utils/startup/config';
import { isProtectedFileAddress, signPublicImages } from './public-images';

interface Signed {
  description: string | null | undefined;
  ready: boolean;
}

/**
 * A shared document's block JSON with its pictures signed for a signed-out reader; `ready` stays
 * false until every picture has its answer, so that no broken picture flashes first.
 */
export function usePublicDocContent(description: string | null | undefined, enabled: boolean): Signed {
  const client = useApolloClient();
  const [signed, setSigned] = useState<{ source: string | null | undefined; result: string | null | undefined }>();

  useEffect(() => {
    if (!enabled) return;
    let current = true;
    const sign = async (url: string) => {
      const { data } = await client.query<{ signedDownloadPublicURLDoc: string | null }>({
        query: SIGNED_DOWNLOAD_PUBLIC_URL_DOC,
        variables: { url },
        fetchPolicy: 'no-cache',
      });
      return data?.signedDownloadPublicURLDoc;
    };
    void signPublicImages(description, (url) => isProtectedFileAddress(url, config.cdn), sign).then((result) => {
      if (current) setSigned({ source: description, result });
    });
    return () => {
      current = false;
    };
  }, [client, description, enabled]);

  const ready = !!signed && signed.source === description;
  return { description: ready ? signed.result : undefined, ready };
}
