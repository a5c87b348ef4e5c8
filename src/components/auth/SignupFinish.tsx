import { useTranslation } from 'react-i18next';
import { loadPage } from '@/hooks/auth/page-location';
import { AuthLayout } from './AuthLayout';

export default function SignupFinish() {
  const { t } = useTranslation('global');
  return (
    <AuthLayout screen="signup-finish">
      <h1>{t('auth.finish.title')}</h1>
      <p>{t('auth.finish.body')}</p>
      <button type="button" className="auth-button" onClick={() => loadPage('/')}>
        {t('auth.finish.go')}
      </button>
    </AuthLayout>
  );
}
