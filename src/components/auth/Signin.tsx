import { useTranslation } from 'react-i18next';
import { Link, useLocation } from 'react-router-dom';
import { useAuthentification } from '@/hooks/auth/use-authentification';
import { AuthLayout } from './AuthLayout';
import { SignInFields, useSignInValues } from './SignInFields';
import { SocialButtons } from './SocialButtons';

export default function Signin() {
  const { t } = useTranslation('global');
  const { search } = useLocation();
  const auth = useAuthentification();
  const values = useSignInValues();
  return (
    <AuthLayout screen="signin">
      <h1>{t('auth.signin.title')}</h1>
      <SignInFields {...auth} values={values} submitLabel={t('auth.signin.submit')} submitOnFieldEnter />
      <div className="auth-row-end">
        <Link to={`/signup/forgot${search}`}>{t('auth.signin.forgot')}</Link>
      </div>
      <SocialButtons divider={t('auth.signin.divider')} onGoogle={auth.handleGoogleSignIn} onApple={auth.handleAppleSignIn} />
      <p className="auth-small">
        {t('auth.signin.noAccount')} <Link to={`/signup/user${search}`}>{t('auth.signin.signUp')}</Link>
      </p>
    </AuthLayout>
  );
}
