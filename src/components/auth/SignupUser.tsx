import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useLocation, useParams } from 'react-router-dom';
import { useQuery } from '@apollo/client/react';
import { GET_USER_BASIC } from '@/js/queries/accounts';
import { capitalizeWords } from '@/hooks/auth/auth-rules';
import { reportAffiliatePageview } from '@/hooks/auth/auth-events';
import { useAuthentification } from '@/hooks/auth/use-authentification';
import { AuthInput } from './AuthInput';
import { AuthLayout } from './AuthLayout';
import { LegalNotice } from './LegalNotice';
import { SocialButtons } from './SocialButtons';
import { useEnterKey } from './use-enter-key';

export default function SignupUser() {
  const { t } = useTranslation('global');
  const { search } = useLocation();
  const { user } = useParams<{ user?: string }>();
  const { loading, checkingEmail, error, setError, signUp, verifyEmail, handleGoogleSignIn, handleAppleSignIn } =
    useAuthentification();
  const [email, setEmail] = useState('');
  const [fullname, setFullname] = useState('');
  const [password, setPassword] = useState('');

  // Completing an invited account: its address is fixed.
  const { data: invitee } = useQuery<{ getUserBasic: { id: string; email: string | null } | null }>(GET_USER_BASIC, {
    variables: { id: user ?? '' },
    skip: !user,
  });
  const inviteeEmail = invitee?.getUserBasic?.email ?? '';
  const shownEmail = user ? inviteeEmail || email : email;

  useEffect(() => {
    reportAffiliatePageview();
  }, []);

  useEnterKey(() => {
    void signUp({ email: shownEmail, password, fullname });
  });

  const showsError = Boolean(error.email || error.password || error.fullname || error.confirm);
  const disabled = loading || checkingEmail || showsError || !shownEmail || !fullname || !password;
  const clear = (field: 'email' | 'password' | 'fullname') =>
    setError((previous) => ({ ...previous, [field]: false, confirm: false }));

  return (
    <AuthLayout screen="signup-user">
      <h1>{t('auth.signup.title')}</h1>
      <form
        className="auth-column"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          if (!disabled) void signUp({ email: shownEmail, password, fullname });
        }}
      >
        <AuthInput
          name="email"
          type="email"
          autoComplete="email"
          placeholder={t('auth.fields.email')}
          value={shownEmail}
          readOnly={Boolean(user)}
          error={error.email}
          onValueChange={(value) => {
            setEmail(value);
            clear('email');
          }}
          onBlur={async () => {
            if (user) return;
            const problem = await verifyEmail(email);
            setError((previous) => ({ ...previous, email: problem }));
          }}
        />
        <AuthInput
          name="fullname"
          autoComplete="name"
          placeholder={t('auth.fields.fullname')}
          value={fullname}
          error={error.fullname}
          onValueChange={(value) => {
            setFullname(capitalizeWords(value));
            clear('fullname');
          }}
          onBlur={() => {
            if (!fullname.trim()) setError((previous) => ({ ...previous, fullname: t('auth.errors.fullnameEmpty') }));
          }}
        />
        <AuthInput
          name="password"
          type="password"
          autoComplete="new-password"
          placeholder={t('auth.fields.password')}
          value={password}
          error={error.password}
          onValueChange={(value) => {
            setPassword(value);
            clear('password');
          }}
          onBlur={() => {
            if (!password) setError((previous) => ({ ...previous, password: t('auth.errors.passwordEmpty') }));
          }}
        />
        {error.confirm && (
          <span className="auth-error" role="alert">
            {error.confirm === true ? t('auth.errors.invalidInput') : error.confirm}
          </span>
        )}
        <button type="submit" className="auth-button" disabled={disabled}>
          {t('auth.signup.submit')}
        </button>
      </form>
      <SocialButtons divider={t('auth.signup.divider')} onGoogle={handleGoogleSignIn} onApple={handleAppleSignIn} />
      <LegalNotice lead={t('auth.signup.notice')} marketing />
      <p className="auth-small">
        {t('auth.signup.haveAccount')} <Link to={`/signin${search}`}>{t('auth.signup.signIn')}</Link>
      </p>
    </AuthLayout>
  );
}
