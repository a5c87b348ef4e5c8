import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useSearchParams } from 'react-router-dom';
import { useAuthentification } from '@/hooks/auth/use-authentification';
import { AuthLayout } from './AuthLayout';

type Outcome = { state: 'verifying' } | { state: 'failed'; error: string } | { state: 'done' };

/** What a failed verification offers, by the service's message. */
export function verificationFailureKind(error: string): 'used' | 'unknown-user' | 'other' {
  if (error.includes('Link used')) return 'used';
  if (error.includes('No such user')) return 'unknown-user';
  return 'other';
}

export default function VerifyEmail() {
  const { t } = useTranslation('global');
  const [params] = useSearchParams();
  const email = params.get('email') ?? '';
  const token = params.get('token') ?? '';
  const { handleVerifyAccount, handleResendEmail } = useAuthentification();
  const [outcome, setOutcome] = useState<Outcome>({ state: 'verifying' });
  const [resent, setResent] = useState(false);
  const started = useRef(false);
  const complete = Boolean(email && token);

  useEffect(() => {
    // A verification token works once: a second run would report the link as used.
    if (!complete || started.current) return;
    started.current = true;
    void handleVerifyAccount(email, token).then((result) => {
      setOutcome(result.success ? { state: 'done' } : { state: 'failed', error: result.error ?? '' });
    });
  }, [complete, email, token, handleVerifyAccount]);

  if (!complete) {
    return (
      <AuthLayout screen="verify-email">
        <h1>{t('auth.verify.invalidLink')}</h1>
        <Link className="auth-button" to="/">
          {t('auth.verify.goToLogin')}
        </Link>
      </AuthLayout>
    );
  }

  if (outcome.state !== 'failed') {
    return (
      <AuthLayout screen="verify-email">
        <h1>{t('auth.verify.verifying')}</h1>
      </AuthLayout>
    );
  }

  const kind = verificationFailureKind(outcome.error);
  return (
    <AuthLayout screen="verify-email">
      <h1>{t('auth.verify.title')}</h1>
      {kind === 'used' && (
        <>
          <p>{t('auth.verify.alreadyVerified')}</p>
          <Link className="auth-button" to="/">
            {t('auth.verify.goToLogin')}
          </Link>
        </>
      )}
      {kind === 'unknown-user' && (
        <>
          <p>{t('auth.verify.noUser')}</p>
          <Link className="auth-button" to="/signup/user">
            {t('auth.verify.registerAgain')}
          </Link>
        </>
      )}
      {kind === 'other' && (
        <>
          <p>{t('auth.verify.failed')}</p>
          {resent ? (
            <p>{t('auth.verify.checkEmail')}</p>
          ) : (
            <button
              type="button"
              className="auth-button"
              onClick={() => void handleResendEmail(email).then((ok) => setResent(Boolean(ok)))}
            >
              {t('auth.verify.resend')}
            </button>
          )}
        </>
      )}
    </AuthLayout>
  );
}
