import { useEffect, useRef } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { SET_IDBROWSER } from '@/js/queries';
import { fetchToken } from '@/js/services/push-token';
import { useDashboardStore } from '@/components/stores';
import { useConfigureWorkspace, useTeamCurrent } from '@/hooks/teams';
import { completeOnboarding } from '@/hooks/teams/use-configure-workspace';
import { shouldMoveToTeamHost } from '@/hooks/teams/team-address';
import { useCurrentUser } from '@/hooks/users';
import { isLocalhost } from '@/utils/helpers/is-localhost';
import { config } from '@/utils/startup/config';

// Per page, so a team whose flag write failed is not asked again until the next visit.
const welcomedTeams = new Set<string>();
// Per page load: the browser's push registration is sent again at every dashboard start.
const pushRegisteredUsers = new Set<string>();

/** Once per signed-in user: serve the page from the team's own host, then the first-run welcome. */
export function useInitializeUser(): void {
  const { userId } = useCurrentUser();
  const { team } = useTeamCurrent();
  const { configureWorkspace } = useConfigureWorkspace();
  const moved = useRef<string | null>(null);
  const client = useApolloClient();
  const [setIdbrowser] = useMutation(SET_IDBROWSER);

  useEffect(() => {
    if (!userId || pushRegisteredUsers.has(userId)) return;
    pushRegisteredUsers.add(userId);
    void fetchToken(client).then((token) => {
      if (!token) return;
      setIdbrowser({ variables: { token } }).catch((error: unknown) =>
        console.warn('Registering this browser for push failed:', error),
      );
    });
  }, [client, setIdbrowser, userId]);

  useEffect(() => {
    if (!userId || !team || moved.current === userId) return;
    moved.current = userId;
    if (
      shouldMoveToTeamHost({
        team,
        webHost: config.platformHost,
        isLocal: isLocalhost(),
        page: { host: window.location.host, pathname: window.location.pathname },
      })
    ) {
      window.location.assign(`https://${team.url}.${config.platformHost}`);
    }
  }, [team, userId]);

  useEffect(() => {
    if (!team || team.onboarding?.initialModal === true || welcomedTeams.has(team.id)) return;
    if (window.location.pathname.startsWith('/meetingroom') || useDashboardStore.getState().modal) return;
    welcomedTeams.add(team.id);
    configureWorkspace(team.id, { ...completeOnboarding(team.onboarding), initialModal: true }).catch(() => {
      // The welcome may show again on a later visit; nothing else depends on the flag.
    });
    useDashboardStore.getState().setModal('welcomeuser');
  }, [configureWorkspace, team]);
}
