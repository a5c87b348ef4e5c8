import { useState, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { AuthErrors } from '@/hooks/auth/auth-rules';
import type { SignInValues } from '@/hooks/auth/use-authentification';
import { AuthInput } from './AuthInput';

export interface SignInFieldsProps {
  loading: boolean;
  error: AuthErrors;
  setError(update: (previous: AuthErrors) => AuthErrors): void;
  signIn(values: SignInValues): Promise<boolean>;
  submitLabel: string;
  /** Enter in a field submits (the sign-in screen); the invitation screen listens page-wide. */
  submitOnFieldEnter?: boolean;
}

export function useSignInValues() {
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  return { email, setEmail, password, setPassword };
}

export type SignInValuesState = ReturnType<typeof useSignInValues>;

/** E-mail, password and the submit button, shared by sign-in and the invitation screen. */
export function SignInFields({
  loading,
  error,
  setError,
  signIn,
  submitLabel,
  submitOnFieldEnter = false,
  values,
}: SignInFieldsProps & { values: SignInValuesState }) {
  const { t } = useTranslation('global');
  const { email, setEmail, password, setPassword } = values;
  const showsError = Boolean(error.email || error.password);
  const disabled = loading || !email || !password || showsError;

  const submit = () => {
    if (!loading) void signIn({ email, password });
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (submitOnFieldEnter && event.key === 'Enter') {
      event.preventDefault();
      submit();
    }
  };

  return (
    <form
      className="auth-column"
      noValidate
      onSubmit={(event) => {
        event.preventDefault();
        if (!disabled) submit();
      }}
    >
      <AuthInput
        name="email"
        type="email"
        autoComplete="email"
        placeholder={t('auth.fields.email')}
        value={email}
        error={error.email}
        onKeyDown={onKeyDown}
        onValueChange={(value) => {
          setEmail(value);
          setError((previous) => ({ ...previous, email: false }));
        }}
        onBlur={() => {
          if (!email) setError((previous) => ({ ...previous, email: t('auth.errors.emailEmpty') }));
        }}
      />
      <AuthInput
        name="password"
        type="password"
        autoComplete="current-password"
        placeholder={t('auth.fields.password')}
        value={password}
        // The address is the likelier culprit: its message alone is shown.
        error={error.email ? false : error.password}
        onKeyDown={onKeyDown}
        onValueChange={(value) => {
          setPassword(value);
          setError((previous) => ({ ...previous, password: false }));
        }}
        onBlur={() => {
          if (!password) setError((previous) => ({ ...previous, password: t('auth.errors.passwordEmpty') }));
        }}
      />
      <button type="submit" className="auth-button" disabled={disabled}>
        {submitLabel}
      </button>
    </form>
  );
}
