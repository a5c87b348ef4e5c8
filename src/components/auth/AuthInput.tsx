import type { InputHTMLAttributes } from 'react';
import { useTranslation } from 'react-i18next';

export interface AuthInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'onChange'> {
  name: string;
  value: string;
  onValueChange(value: string): void;
  /** false, or the message under the field; true flags it without a message of its own. */
  error?: string | boolean;
}

export function AuthInput({ name, value, onValueChange, error = false, ...input }: AuthInputProps) {
  const { t } = useTranslation('global');
  const message = error === true ? t('auth.errors.invalidInput') : error || '';
  const errorId = `${name}-error`;
  return (
    <div className="auth-field" data-invalid={error ? '' : undefined}>
      <input
        {...input}
        name={name}
        value={value}
        aria-label={input.placeholder}
        aria-invalid={Boolean(error)}
        aria-describedby={message ? errorId : undefined}
        onChange={(event) => onValueChange(event.target.value)}
      />
      {message && (
        <span className="auth-error" id={errorId} role="alert">
          {message}
        </span>
      )}
    </div>
  );
}
