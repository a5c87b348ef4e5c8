import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { EDI_USER, GET_USER } from '@/js/queries';
import type { OnboardingChecklistInput, User } from '@/js/types';
import { track } from '@/utils/analytics/tracker';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { useCurrentUser } from './use-current-user';

export interface UserUpdates {
  firstname?: string | null;
  lastname?: string | null;
  description?: string | null;
  email?: string | null;
  password?: string;
  profileImg?: string | null;
  role?: string | null;
  theme?: string | null;
  onboardingChecklist?: OnboardingChecklistInput;
}

/** Changes the signed-in user's own record; the screen shows the change before the service answers. */
export function useUserUpdate() {
  const { user } = useCurrentUser();
  const [ediUser, { loading }] = useMutation<{ ediUser: User | null }>(EDI_USER);
  const updateUser = useCallback(
    async (updates: UserUpdates) => {
      if (!user) return null;
      const { password: _password, onboardingChecklist, ...visible } = updates;
      const variables = { id: user.id, ...updates };
      const result = await settleMutation(
        ediUser({
          variables,
          optimisticResponse: {
            ediUser: {
              ...user,
              ...visible,
              ...(onboardingChecklist && {
                onboardingChecklist: { __typename: 'OnboardingChecklist', ...onboardingChecklist },
              }),
            },
          },
          update: (cache, { data }) => {
            if (data?.ediUser) cache.writeQuery({ query: GET_USER, data: { getUser: data.ediUser } });
          },
        }),
        'Saving the profile failed:',
      );
      // The password never reaches the event log.
      const { password: _secret, ...reported } = variables;
      track('user_profile_updated', reported);
      return result?.ediUser ?? null;
    },
    [ediUser, user],
  );
  return { ediUser, updateUser, loading };
}
