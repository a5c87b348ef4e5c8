import { useCallback } from 'react';
import { useLazyQuery, useMutation } from '@apollo/client/react';
import { CHECK_EMAIL, LOGOUT } from '@/js/queries/accounts';
import { noAnalytics, type AuthAnalytics } from './analytics';

interface CheckEmailData {
  checkEmail: string | null;
}

/** Session calls of the sign-in screens and the user menu. */
export function useUserAuth(analytics: AuthAnalytics = noAnalytics) {
  const [logoutMutation, { loading: loggingOut }] = useMutation<{ logout: boolean | null }>(LOGOUT);
  const checkEmailLazy = useLazyQuery<CheckEmailData, { email: string }>(CHECK_EMAIL, { fetchPolicy: 'network-only' });
  const [checkEmail, { loading: checkingEmail }] = checkEmailLazy;

  const logout = useCallback(async () => {
    const result = await logoutMutation();
    analytics.track('auth_logout');
    return result;
  }, [logoutMutation, analytics]);

  const verifyEmail = useCallback((email: string) => checkEmail({ variables: { email } }), [checkEmail]);

  return { logout, verifyEmail, checkEmailLazy, loading: loggingOut || checkingEmail };
}
