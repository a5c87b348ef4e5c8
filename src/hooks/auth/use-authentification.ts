import { useCallback, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate, useParams } from 'react-router-dom';
import { useApolloClient } from '@apollo/client/react';
import { CombinedGraphQLErrors } from '@apollo/client/errors';
import {
  CHECK_EMAIL,
  EDI_USER_BASIC,
  FORGOT_PASSWORD,
  LOGIN,
  RESEND_EMAIL,
  SET_USER_BASIC,
  UPDATE_PASSWORD,
  VERIFY_ACCOUNT,
} from '@/js/queries/accounts';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { isLocalhost } from '@/utils/helpers/is-localhost';
import { detectPlatform, isMobile } from '@/utils/helpers/platform-detection';
import { config } from '@/utils/startup/config';
import {
  emailFormatProblem,
  NO_AUTH_ERRORS,
  phoneRedirectPath,
  routeInvited,
  routeSpace,
  signInRefusal,
  socialSignInUrl,
  splitFullName,
  teamHost,
  withoutLinkCredentials,
  type AuthErrors,
} from './auth-rules';
import { reportAffiliateConversion, reportUserCreated, trackAuthEvent } from './auth-events';
import { loadPage } from './page-location';

interface AuthPayload {
  token: string | null;
  user: { id?: string; email?: string | null; team?: { url?: string | null } | null } | null;
}

export interface SignInValues {
  email: string;
  password: string;
}

export interface SignUpValues extends SignInValues {
  fullname: string;
}

/** The first GraphQL error's message, when the failure came from the service. */
function firstServiceMessage(error: unknown): string | undefined {
  return CombinedGraphQLErrors.is(error) ? error.errors[0]?.message : undefined;
}

/**
 * With all errors returned, a transport failure arrives as a result too; it is not the
 * service's verdict on the input, so it is reported as unexpected rather than mapped.
 */
const isServiceRefusal = (error: unknown) => CombinedGraphQLErrors.is(error);

const compactEmail = (email: string) => email.replace(/\s+/g, '');

function teamHostUrl(teamUrl: string | null | undefined, search: string): string {
  const host = teamHost(teamUrl, window.location, {
    nonProduction: isLocalhost(),
    platformHost: config.platformHost,
  });
  return `${window.location.protocol}//${host}/${search}`;
}

/** Sign-in, sign-up, verification and password reset: the form state and the calls. */
export function useAuthentification() {
  const client = useApolloClient();
  const navigate = useNavigate();
  const { search } = useLocation();
  const params = useParams<{ project?: string; invited?: string; user?: string }>();
  const { t } = useTranslation('global');
  const [loading, setLoading] = useState(false);
  const [checkingEmail, setCheckingEmail] = useState(false);
  const [error, setError] = useState<AuthErrors>(NO_AUTH_ERRORS);
  const signUpRunning = useRef(false);

  const space = routeSpace(params.project);
  const invited = routeInvited(params.invited);
  const updated = params.user;

  const setFieldError = useCallback(
    (field: keyof AuthErrors, message: string | boolean) => setError((previous) => ({ ...previous, [field]: message })),
    [],
  );

  const verifyEmail = useCallback(
    async (email: string): Promise<string | false> => {
      const problem = emailFormatProblem(email);
      if (problem) return t(problem);
      setCheckingEmail(true);
      try {
        const result = await client.query<{ checkEmail: string | null }>({
          query: CHECK_EMAIL,
          variables: { email: compactEmail(email) },
          errorPolicy: 'all',
          fetchPolicy: 'network-only',
        });
        if (result.error || !result.data) return t('auth.errors.checkingEmail');
        // Someone invited by e-mail already has an account waiting for its owner: signing
        // up from their invitation completes it, so that address is not taken for them.
        const waitingForInvitee = result.data.checkEmail === 'Pending Registration' && Boolean(space || invited);
        return result.data.checkEmail === 'No Registered' || waitingForInvitee ? false : t('auth.errors.emailInUse');
      } catch {
        return t('auth.errors.checkingEmail');
      } finally {
        setCheckingEmail(false);
      }
    },
    [client, invited, space, t],
  );

  const signIn = useCallback(
    async ({ email, password }: SignInValues): Promise<boolean> => {
      trackAuthEvent('auth_login_attempted', { email });
      const problem = emailFormatProblem(email);
      if (problem) {
        setFieldError('email', t(problem));
        return false;
      }
      if (!password) {
        setFieldError('password', t('auth.errors.passwordEmpty'));
        return false;
      }
      const address = compactEmail(email);
      setLoading(true);
      try {
        const result = await client.mutate<{ login: AuthPayload | null }>({
          mutation: LOGIN,
          variables: { email: address, password, project: space },
          errorPolicy: 'all',
        });
        if (result.error) {
          if (!isServiceRefusal(result.error)) throw result.error;
          const refusal = signInRefusal(firstServiceMessage(result.error) ?? '');
          setFieldError(
            refusal.field,
            'text' in refusal ? refusal.text : t(refusal.key, 'minutes' in refusal ? { count: refusal.minutes } : undefined),
          );
          setLoading(false);
          return false;
        }
        const login = result.data?.login;
        // No session came back: never treat that as signed in.
        if (!login) throw new Error('Sign-in answered without a session');
        if (isMobile()) {
          navigate(phoneRedirectPath(login.token ?? '', address, search));
        } else {
          // The page is leaving: stay busy so that a second click sends nothing.
          loadPage(teamHostUrl(login.user?.team?.url, search));
        }
        return true;
      } catch {
        setFieldError('password', t('auth.errors.unexpected'));
        setLoading(false);
        return false;
      }
    },
    [client, navigate, search, setFieldError, space, t],
  );

  const signUp = useCallback(
    async ({ email, password, fullname }: SignUpValues): Promise<boolean> => {
      trackAuthEvent('auth_signup_started', { email });
      if (signUpRunning.current) {
        dispatchToast({ variant: 'info', title: t('auth.toasts.processingTitle'), description: t('auth.toasts.processingBody') });
        return false;
      }
      signUpRunning.current = true;
      setLoading(true);
      let leaving = false;
      try {
        const checks = {
          email: updated ? false : await verifyEmail(email),
          password: password ? false : t('auth.errors.passwordEmpty'),
          fullname: fullname.trim() ? false : t('auth.errors.fullnameEmpty'),
        };
        if (checks.email || checks.password || checks.fullname) {
          setError((previous) => ({ ...previous, ...checks }));
          return false;
        }
        const { firstname, lastname } = splitFullName(fullname);
        const address = compactEmail(email);
        const completed = (user: { id?: string; email?: string | null } | null | undefined) => {
          const id = user?.id ?? updated ?? '';
          const userEmail = user?.email ?? address;
          trackAuthEvent('auth_signup_completed', { userId: id });
          reportAffiliateConversion(userEmail);
          reportUserCreated({ id, email: userEmail });
        };

        if (updated) {
          const result = await client.mutate<{ ediUserBasic: AuthPayload | null }>({
            mutation: EDI_USER_BASIC,
            variables: { id: updated, firstname, lastname, email: address, password },
            errorPolicy: 'all',
            fetchPolicy: 'no-cache',
          });
          if (result.error || !result.data?.ediUserBasic) {
            console.error('Completing the account failed:', result.error?.message ?? 'no answer');
            return false;
          }
          completed(result.data.ediUserBasic.user);
          const host = isLocalhost() ? window.location.host : config.platformHost;
          leaving = true;
          loadPage(`${window.location.protocol}//${host}/${search}`);
          return true;
        }

        const result = await client.mutate<{ setUserBasic: AuthPayload | null }>({
          mutation: SET_USER_BASIC,
          variables: { firstname, lastname, email: address, password, project: space, invited },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        });
        if (result.error) {
          if (!isServiceRefusal(result.error)) throw result.error;
          setFieldError('confirm', firstServiceMessage(result.error) ?? t('auth.errors.creatingAccount'));
          return false;
        }
        if (!result.data?.setUserBasic) {
          setFieldError('confirm', t('auth.errors.creatingAccount'));
          return false;
        }
        completed(result.data.setUserBasic.user);
        // A full load: the service has just signed the new user in, and the client must
        // start again with that session (its sockets and cache were made without one).
        leaving = true;
        loadPage(`/signup/finish${search}`);
        return true;
      } catch (caught) {
        if (updated) console.error('Completing the account failed:', caught);
        else setFieldError('confirm', t('auth.errors.unexpected'));
        return false;
      } finally {
        signUpRunning.current = false;
        if (!leaving) setLoading(false);
      }
    },
    [client, invited, search, setFieldError, space, t, updated, verifyEmail],
  );

  const socialSignIn = useCallback(
    (provider: 'google' | 'apple') => {
      const queryParams = Object.fromEntries(new URLSearchParams(search));
      const state = {
        project: params.project,
        invited,
        updated,
        authType: 'signin' as const,
        redirectUri: `${window.location.origin}/redirect`,
        platform: detectPlatform(),
        queryParams,
      };
      trackAuthEvent('auth_login_attempted', { method: provider });
      loadPage(socialSignInUrl(config.httpServer, provider, state));
    },
    [invited, params.project, search, updated],
  );
  const handleGoogleSignIn = useCallback(() => socialSignIn('google'), [socialSignIn]);
  const handleAppleSignIn = useCallback(() => socialSignIn('apple'), [socialSignIn]);

  const handleRecoveryEmail = useCallback(
    async (email: string): Promise<boolean> => {
      const address = compactEmail(email);
      trackAuthEvent('auth_password_reset_requested', { email: address });
      setLoading(true);
      try {
        const result = await client.mutate({
          mutation: FORGOT_PASSWORD,
          variables: { email: address },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        });
        if (!result.error) return true;
      } catch {
        // reported below like a refused request
      } finally {
        setLoading(false);
      }
      setFieldError('email', t('auth.errors.recoveryEmail'));
      return false;
    },
    [client, setFieldError, t],
  );

  const handleUpdatePassword = useCallback(
    async (email: string, token: string, password: string): Promise<{ success: boolean; token?: string }> => {
      if (!email || !token || !password) {
        dispatchToast({ variant: 'info', title: t('auth.toasts.wrongUrlTitle'), description: t('auth.toasts.wrongUrlBody') });
        return { success: false };
      }
      setLoading(true);
      try {
        const result = await client.mutate<{ updatePassword: AuthPayload | null }>({
          mutation: UPDATE_PASSWORD,
          variables: { email, token, password },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        });
        if (result.error) {
          if (!isServiceRefusal(result.error)) throw result.error;
          setFieldError('confirm', firstServiceMessage(result.error) ?? t('auth.errors.updatePassword'));
          return { success: false };
        }
        const answer = result.data?.updatePassword;
        if (!answer) {
          setFieldError('confirm', t('auth.errors.updatePasswordShort'));
          return { success: false };
        }
        trackAuthEvent('auth_password_updated', { email });
        loadPage(`${window.location.origin}/${withoutLinkCredentials(search)}`);
        return { success: true, token: answer.token ?? undefined };
      } catch {
        setFieldError('confirm', t('auth.errors.unexpected'));
        return { success: false };
      } finally {
        setLoading(false);
      }
    },
    [client, search, setFieldError, t],
  );

  const handleVerifyAccount = useCallback(
    async (email: string, token: string): Promise<{ success: boolean; token?: string; error?: string }> => {
      try {
        const result = await client.query<{ verifyAccount: AuthPayload | null }>({
          query: VERIFY_ACCOUNT,
          variables: { email, token },
          errorPolicy: 'all',
          fetchPolicy: 'network-only',
          // The screen explains every refusal in its own words.
          context: { ownErrorMessages: true },
        });
        if (result.error) return { success: false, error: firstServiceMessage(result.error) ?? result.error.message };
        const answer = result.data?.verifyAccount;
        if (!answer) return { success: false, error: t('auth.errors.verificationFailed') };
        if (isMobile()) {
          navigate(phoneRedirectPath(answer.token ?? '', email, search));
          return { success: true, token: answer.token ?? undefined };
        }
        loadPage(teamHostUrl(answer.user?.team?.url, withoutLinkCredentials(search)));
        return { success: true, token: answer.token ?? undefined };
      } catch (caught) {
        return { success: false, error: caught instanceof Error ? caught.message : t('auth.errors.verificationFailed') };
      }
    },
    [client, navigate, search, t],
  );

  const handleResendEmail = useCallback(
    async (email: string): Promise<boolean> => {
      try {
        const result = await client.mutate<{ resendEmail: boolean | null }>({
          mutation: RESEND_EMAIL,
          variables: { email },
          errorPolicy: 'all',
          fetchPolicy: 'no-cache',
        });
        if (result.error) return false;
        return result.data?.resendEmail ?? false;
      } catch {
        return false;
      }
    },
    [client],
  );

  return {
    loading,
    error,
    setError,
    signIn,
    handleGoogleSignIn,
    handleAppleSignIn,
    signUp,
    verifyEmail,
    checkingEmail,
    handleRecoveryEmail,
    handleUpdatePassword,
    handleVerifyAccount,
    handleResendEmail,
  };
}
