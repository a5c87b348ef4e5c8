import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Link, useLocation, useSearchParams } from 'react-router-dom';
import { useAuthentification } from '@/hooks/auth/use-authentification';
import { AuthInput } from './AuthInput';
import { AuthLayout } from './AuthLayout';
import { useEnterKey } from './use-enter-key';

export default function UpdatePassword() {
  const { t } = useTranslation('global');
  const { search } = useLocation();
  const [params] = useSearchParams();
  const { loading, error, setError, handleUpdatePassword } = useAuthentification();
  const [password, setPassword] = useState('');
  const [confirm, setConfirm] = useState('');
  const [updated, setUpdated] = useState(false);

  const confirmProblem = (value: string) => {
    if (!value) return t('auth.errors.confirmationEmpty');
    if (password && value !== password) return t('auth.errors.passwordsDiffer');
    return false;
  };

  const submit = async () => {
    if (loading) return;
    if (!password) {
      setError((previous) => ({ ...previous, password: t('auth.errors.passwordEmpty') }));
      return;
    }
    const problem = confirmProblem(confirm);
    if (problem) {
      setError((previous) => ({ ...previous, confirm: problem }));
      return;
    }
    const result = await handleUpdatePassword(params.get('email') ?? '', params.get('token') ?? '', password);
    if (result.success) setUpdated(true);
  };

  useEnterKey(() => void submit(), !updated);

  const back = (
    <Link to={`/${search}`} className="auth-small">
      {t('auth.recover.back')}
    </Link>
  );

  if (updated) {
    return (
      <AuthLayout screen="recover-password">
        <h1>{t('auth.recover.doneTitle')}</h1>
        <p>{t('auth.recover.doneBody')}</p>
        {back}
      </AuthLayout>
    );
  }

  return (
    <AuthLayout screen="recover-password">
      <h1>{t('auth.recover.title')}</h1>
      <p>{t('auth.recover.body')}</p>
      <form
        className="auth-column"
        noValidate
        onSubmit={(event) => {
          event.preventDefault();
          void submit();
        }}
      >
        <AuthInput
          name="password"
          type="password"
          autoComplete="new-password"
          placeholder={t('auth.fields.newPassword')}
          value={password}
          error={error.password}
          onValueChange={(value) => {
            setPassword(value);
            setError((previous) => ({ ...previous, password: false, confirm: false }));
          }}
          onBlur={() => {
            if (!password) setError((previous) => ({ ...previous, password: t('auth.errors.passwordEmpty') }));
          }}
        />
        <AuthInput
          name="confirm"
          type="password"
          autoComplete="new-password"
          placeholder={t('auth.fields.confirmPassword')}
          value={confirm}
          error={error.confirm}
          onValueChange={(value) => {
            setConfirm(value);
            setError((previous) => ({ ...previous, confirm: false }));
          }}
          onBlur={() => setError((previous) => ({ ...previous, confirm: confirmProblem(confirm) }))}
        />
        <button type="submit" className="auth-button" disabled={!password || !confirm || loading}>
          {t('auth.recover.submit')}
        </button>
      </form>
      {back}
    </AuthLayout>
  );
}
