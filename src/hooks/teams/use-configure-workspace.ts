import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { CONFIGURE_WORKSPACE, GET_TEAM } from '@/js/queries';
import type { Team, TeamOnboarding, TeamOnboardingInput } from '@/js/types';
import { useTeamCurrent } from './use-team-current';

/** The team's onboarding answers with blanks for the missing ones, as the service expects them. */
export function completeOnboarding(onboarding: TeamOnboarding | null | undefined): TeamOnboardingInput {
  return {
    role: onboarding?.role ?? '',
    teamSize: onboarding?.teamSize ?? '',
    workType: onboarding?.workType ?? [],
    currentTools: onboarding?.currentTools ?? [],
    interestedFeatures: onboarding?.interestedFeatures ?? [],
    setupWorkspace: onboarding?.setupWorkspace ?? false,
    configureWorkspace: onboarding?.configureWorkspace ?? false,
    initialModal: onboarding?.initialModal ?? false,
  };
}

export function useConfigureWorkspace() {
  const { team } = useTeamCurrent();
  const [mutate, { loading }] = useMutation<{ configureWorkspace: Team | null }>(CONFIGURE_WORKSPACE);
  const configureWorkspace = useCallback(
    async (teamId: string, onboarding: TeamOnboardingInput) => {
      const current = team && team.id === teamId ? (({ invited: _i, ...rest }) => rest)(team) : undefined;
      const result = await mutate({
        variables: { team: teamId, onboarding },
        optimisticResponse: current
          ? {
              configureWorkspace: {
                ...current,
                onboarding: { __typename: 'TeamOnboarding', ...current.onboarding, ...onboarding },
              },
            }
          : undefined,
        update: (cache, { data }) => {
          if (data?.configureWorkspace) cache.writeQuery({ query: GET_TEAM, data: { getTeam: data.configureWorkspace } });
        },
      });
      return result.data?.configureWorkspace ?? null;
    },
    [mutate, team],
  );
  return { configureWorkspace, loading };
}
