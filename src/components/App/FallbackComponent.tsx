import { useTranslation } from 'react-i18next';

export interface FallbackProps {
  error: unknown;
  resetError(): void;
}

/** What a render error leaves on screen: the message and one way forward. */
export function FallbackComponent({ error, resetError }: FallbackProps) {
  const { t } = useTranslation('global');
  const message = error instanceof Error ? error.message : t('errors.unknown', 'Unknown error');
  // A missing chunk will not come back by re-rendering; only a reload fetches the new build.
  const staleChunk = message.includes('Failed to fetch dynamically imported module');
  return (
    <div role="alert" data-testid="error-fallback" style={{ padding: 32 }}>
      <p>
        {t('errors.occurred', 'An error occurred: ')}
        {message}
      </p>
      {staleChunk ? (
        <button type="button" className="ts-button" onClick={() => window.location.reload()}>
          {t('errors.reload', 'Reload')}
        </button>
      ) : (
        <button type="button" className="ts-button" onClick={resetError}>
          {t('errors.tryAgain', 'Try again')}
        </button>
      )}
    </div>
  );
}
