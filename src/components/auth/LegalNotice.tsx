import { useTranslation } from 'react-i18next';
import { config } from '@/utils/startup/config';

/** The consent line under a sign-up form, with the product site's terms and privacy pages. */
export function LegalNotice({ lead, marketing = false }: { lead: string; marketing?: boolean }) {
  const { t } = useTranslation('global');
  return (
    <p className="auth-small">
      {lead}{' '}
      <a href={`${config.publicSite}terms`} target="_blank" rel="noreferrer">
        {t('auth.signup.terms')}
      </a>{' '}
      {t('auth.signup.and')}{' '}
      <a href={`${config.publicSite}privacy`} target="_blank" rel="noreferrer">
        {t('auth.signup.privacy')}
      </a>
      {marketing ? ` ${t('auth.signup.marketing')}` : null}
    </p>
  );
}
