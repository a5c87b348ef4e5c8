import { useCallback, useState } from 'react';
import { useMutation, useQuery } from '@apollo/client/react';
import { CREATE_API_TOKEN, GET_API_TOKEN, REVOKE_API_TOKEN } from '@/js/queries';
import { settleMutation } from '@/utils/apollo/settle-mutation';

export interface ApiTokenInfo {
  createdAt?: string | null;
  lastUsedAt?: string | null;
}

/**
 * The personal API token. Its text is known only right after it is issued (`issued`), for the
 * user to copy; afterwards the service keeps nothing that could show it again.
 */
export function useApiToken() {
  const { data, loading } = useQuery<{ getApiToken: ApiTokenInfo | null }>(GET_API_TOKEN, {
    fetchPolicy: 'cache-and-network',
  });
  const [create, { loading: creating }] = useMutation<{
    createApiToken: { token: string | null; apiToken: ApiTokenInfo | null } | null;
  }>(CREATE_API_TOKEN);
  const [revoke] = useMutation<{ revokeApiToken: boolean | null }>(REVOKE_API_TOKEN);
  const [issued, setIssued] = useState<string | null>(null);

  const issue = useCallback(async () => {
    const result = await settleMutation(
      create({
        update: (cache, { data: answer }) => {
          cache.writeQuery({ query: GET_API_TOKEN, data: { getApiToken: answer?.createApiToken?.apiToken ?? null } });
        },
      }),
      'Issuing the API token failed:',
    );
    setIssued(result?.createApiToken?.token ?? null);
  }, [create]);

  const revokeToken = useCallback(async () => {
    setIssued(null);
    await settleMutation(
      revoke({ update: (cache) => cache.writeQuery({ query: GET_API_TOKEN, data: { getApiToken: null } }) }),
      'Revoking the API token failed:',
    );
  }, [revoke]);

  return { token: data?.getApiToken ?? null, loading, creating, issued, issue, revoke: revokeToken };
}
