import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useLocation } from 'react-router-dom';
import { emailFormatProblem } from '@/hooks/auth/auth-rules';
import { useAuthentification } from '@/hooks/auth/use-authentification';
import { AuthInput } from './AuthInput';
import { AuthLayout } from './AuthLayout';
import { useEnterKey } from './use-enter-key';

export default function ForgotPassword() {
  const { t } = useTranslation('global');
  const { search } = useLocation();
  const { loading, error, setError, handleRecoveryEmail } = useAuthentification();
  const [email, setEmail] = useState('');
  const [sentTo, setSentTo] = useState<string | null>(null);
  const wellFormed = emailFormatProblem(email) === false;

  const send = async () => {
    const problem = emailFormatProblem(email);
    if (problem) {
      setError((previous) => ({ ...previous, email: t(problem) }));
      return;
    }
    if (loading) return;
    const address = email.replace(/\s+/g, '');
    if (await handleRecoveryEmail(address)) setSentTo(address);
  };

  useEnterKey(() => void send(), sentTo === null);

  const back = (
    <Link to={`/${search}`} className="auth-small">
      {t('auth.forgot.back')}
    </Link>
  );

  if (sentTo !== null) {
    return (
      <AuthLayout screen="forgot-password">
        <h1>{t('auth.forgot.sentTitle')}</h1>
        <p>
          {t('auth.forgot.sentStart')}
          <b>{sentTo}</b>
          {t('auth.forgot.sentEnd')}
        </p>
        {back}
        <p className="auth-small">
          {t('auth.forgot.noEmail')}{' '}
          <button type="button" className="auth-link-button" onClick={() => setSentTo(null)}>
            {t('auth.forgot.resend')}
          </button>
        </p>
      </AuthLayout>
    );
  }

  return (
    <AuthLayout screen="forgot-password">
      <h1>{t('auth.forgot.title')}</h1>
      <p>{t('auth.forgot.body')}</p>
      <form
        className="auth-column"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void send();
        }}
      >
        <AuthInput
          name="email"
          type="email"
          autoComplete="email"
          placeholder={t('auth.fields.email')}
          value={email}
          error={error.email}
          onValueChange={(value) => {
            setEmail(value);
            setError((previous) => ({ ...previous, email: false }));
          }}
          onBlur={() => {
            const problem = emailFormatProblem(email);
            setError((previous) => ({ ...previous, email: problem ? t(problem) : false }));
          }}
        />
        <button type="submit" className="auth-button" disabled={!wellFormed || loading}>
          {t('auth.forgot.submit')}
        </button>
      </form>
      {back}
    </AuthLayout>
  );
}
