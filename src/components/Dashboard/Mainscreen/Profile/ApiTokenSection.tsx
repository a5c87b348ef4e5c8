import { useTranslation } from 'react-i18next';
import { useApiToken } from '@/hooks/users';
import { useCopyLink } from '@/hooks/use-copy-link';
import { getCookie } from '@/utils/helpers/get-cookie';

const MASK = '•'.repeat(24);

/**
 * The session's own token (masked; for tools that speak the live socket) and the personal API
 * token for scripts, whose text is shown only once, right after it is issued.
 */
export function ApiTokenSection() {
  const { t } = useTranslation('global');
  const { copyLink } = useCopyLink();
  const { token, issued, issue, revoke, creating } = useApiToken();
  const sessionToken = getCookie('ws-access-token') ?? '';
  return (
    <div className="bl-settings-card" data-testid="api-token">
      <span>{t('settings_page.api_token', 'API Token')}</span>
      <div className="bl-settings-row">
        <input readOnly value={sessionToken ? MASK : ''} aria-label={t('settings_page.api_token', 'API Token')} />
        <button type="button" disabled={!sessionToken} onClick={() => void copyLink(sessionToken, 'text')}>
          {t('settings_page.copy_token', 'Copy Token')}
        </button>
      </div>

      <strong>{t('settings_page.personal_token', 'Personal API token')}</strong>
      <p className="bl-settings-hint">
        {t(
          'settings_page.personal_token_info',
          'Scripts send it as "Authorization: Bearer <token>" to act as you. It is shown once; keep it secret.',
        )}
      </p>
      {issued && (
        <div className="bl-settings-row" data-testid="issued-token">
          <input readOnly value={issued} aria-label={t('settings_page.personal_token', 'Personal API token')} />
          <button type="button" onClick={() => void copyLink(issued, 'text')}>
            {t('settings_page.copy_token', 'Copy Token')}
          </button>
        </div>
      )}
      {token?.createdAt && (
        <p className="bl-settings-hint" data-testid="token-dates">
          {t('settings_page.token_created', 'Created {{date}}', { date: new Date(token.createdAt).toLocaleString() })}
          {' · '}
          {token.lastUsedAt
            ? t('settings_page.token_used', 'last used {{date}}', { date: new Date(token.lastUsedAt).toLocaleString() })
            : t('settings_page.token_unused', 'never used')}
        </p>
      )}
      <div className="bl-settings-actions">
        <button type="button" disabled={creating} onClick={() => void issue()} data-testid="issue-token">
          {token ? t('settings_page.replace_token', 'Replace token') : t('settings_page.create_token', 'Create token')}
        </button>
        {token && (
          <button type="button" className="bl-danger" onClick={() => void revoke()} data-testid="revoke-token">
            {t('settings_page.revoke_token', 'Revoke')}
          </button>
        )}
      </div>
    </div>
  );
}
