import { useTranslation } from 'react-i18next';

export interface SocialButtonsProps {
  divider: string;
  onGoogle(): void;
  onApple(): void;
}

export function SocialButtons({ divider, onGoogle, onApple }: SocialButtonsProps) {
  const { t } = useTranslation('global');
  return (
    <>
      <div className="auth-divider">{divider}</div>
      <div className="auth-social">
        <button type="button" className="auth-button" data-variant="secondary" onClick={onGoogle}>
          {t('auth.social.google')}
        </button>
        <button type="button" className="auth-button" data-variant="secondary" onClick={onApple}>
          {t('auth.social.apple')}
        </button>
      </div>
    </>
  );
}
