import { useEffect, useRef } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { SET_IDBROWSER } from '@/js/queries';
import { fetchToken } from '@/js/services/push-token';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { useConfigureWorkspace, useTeamCurrent } from '@/hooks/teams';
import { completeOnboarding } from '@/hooks/teams/use-configure-workspace';
import { shouldMoveToTeamHost } from '@/hooks/teams/team-address';
import { applyTheme, useCurrentUser } from '@/hooks/users';
import { getStateSetting } from '@/js/types';
import { updateUser as updateExperimentUser } from '@/utils/analytics/tracker';
import { isLocalhost } from '@/utils/helpers/is-localhost';
import { config } from '@/utils/startup/config';
import { DARKMODE_KEY } from '@/utils/startup/theme';
import { SUPPORTED_LANGUAGES, switchLanguage } from '@/locales/i18n';

// Per page, so a team whose flag write failed is not asked again until the next visit.
const welcomedTeams = new Set<string>();
// Per page load: the browser's push registration is sent again at every dashboard start.
const pushRegisteredUsers = new Set<string>();

/** Once per signed-in user: serve the page from the team's own host, then the first-run welcome. */
export function useInitializeUser(): void {
  const { userId, user } = useCurrentUser();
  const { i18n } = useTranslation('global');
  const applied = useRef<string | null>(null);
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

  // The user's own appearance and language, once their record is known.
  useEffect(() => {
    if (!user || applied.current === user.id) return;
    applied.current = user.id;
    updateExperimentUser(user);
    // A choice stored on the account wins; without one, this browser keeps its own.
    if (user.settings?.some((setting) => setting?.name === 'darkmode')) {
      const dark = getStateSetting(user.settings, 'darkmode').active === true;
      applyTheme(dark);
      try {
        window.localStorage.setItem(DARKMODE_KEY, dark ? 'true' : 'false');
      } catch {
        // storage refused: the theme still applies to this page
      }
    }
    const language = SUPPORTED_LANGUAGES.find((code) => code === user.language);
    if (language && language !== i18n.language) void switchLanguage(language);
  }, [i18n, user]);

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
