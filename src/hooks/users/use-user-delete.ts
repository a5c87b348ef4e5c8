import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { REMOVE_ACCOUNT } from '@/js/queries';
import { settleMutation } from '@/utils/apollo/settle-mutation';

/** Removes the account for good, then starts over from the site's root. */
export function useUserDelete() {
  const [mutate, { loading }] = useMutation<{ removeAccount: boolean | null }>(REMOVE_ACCOUNT);
  const removeAccount = useCallback(async () => {
    const result = await settleMutation(mutate(), 'Removing the account failed:');
    if (result?.removeAccount) {
      window.location.assign('/');
    }
  }, [mutate]);
  return { removeAccount, loading };
}
