import { useCallback } from 'react';
import { useNavigate } from 'react-router-dom';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { LOGOUT } from '@/js/queries/accounts';
import { signOut } from '@/utils/apollo/sign-out';
import { isLocalhost } from '@/utils/helpers/is-localhost';
import { config } from '@/utils/startup/config';
import { noAnalytics, type AuthAnalytics } from './analytics';

/** The user menu's sign-out. */
export function useSignOut(analytics: AuthAnalytics = noAnalytics): () => Promise<void> {
  const client = useApolloClient();
  const navigate = useNavigate();
  const [logout] = useMutation(LOGOUT);
  return useCallback(
    () =>
      signOut({
        track: analytics.track,
        resetAnalyticsIdentity: analytics.resetIdentity,
        clearStore: () => client.clearStore(),
        logout: () => logout(),
        isLocalhost: () => isLocalhost(),
        navigateInApp: (path) => navigate(path),
        loadPage: (url) => window.location.assign(url),
        publicSite: config.publicSite,
      }),
    [analytics, client, logout, navigate],
  );
}
