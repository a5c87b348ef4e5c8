import { useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useSearchParams } from 'react-router-dom';
import { loadPage } from '@/hooks/auth/page-location';
import { detectPlatform } from '@/utils/helpers/platform-detection';
import { appLink, openApp, storeUrl } from './app-handover';
import { AuthLayout } from './AuthLayout';

const STORE_FALLBACK_MS = 2500;

/** Hands a signed-in phone user over to the mobile app; desktops go straight into the client. */
export default function Redirect() {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const platform = detectPlatform();
  const phone = platform !== 'desktop';
  const link = appLink(params.get('token'), params.get('email'));
  // Once per visit, even when effects run twice: the time the app was first asked to open.
  const openedAt = useRef<number | null>(null);

  useEffect(() => {
    if (!phone) {
      navigate('/', { replace: true });
      return undefined;
    }
    let appOpened = false;
    const markOpened = () => {
      if (document.visibilityState === 'hidden') appOpened = true;
    };
    const onBlur = () => {
      appOpened = true;
    };
    document.addEventListener('visibilitychange', markOpened);
    window.addEventListener('blur', onBlur);
    if (openedAt.current === null) {
      openedAt.current = Date.now();
      openApp(link, platform);
    }
    const remaining = Math.max(0, STORE_FALLBACK_MS - (Date.now() - openedAt.current));
    const timer = setTimeout(() => {
      if (!appOpened && document.visibilityState === 'visible') loadPage(storeUrl(platform));
    }, remaining);
    return () => {
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', markOpened);
      window.removeEventListener('blur', onBlur);
    };
  }, [link, navigate, phone, platform]);

  if (!phone) {
    return (
      <AuthLayout screen="redirect">
        <h1>{t('auth.redirect.title')}</h1>
        <p>{t('auth.redirect.body')}</p>
      </AuthLayout>
    );
  }

  return (
    <AuthLayout screen="redirect">
      <h1>{t('auth.redirect.openTitle')}</h1>
      <p>{t('auth.redirect.openBody')}</p>
      <button type="button" className="auth-button" onClick={() => openApp(link, platform)}>
        {t('auth.redirect.openApp')}
      </button>
      <a className="auth-button" data-variant="secondary" href={storeUrl(platform)}>
        {t(platform === 'ios' ? 'auth.redirect.appStore' : 'auth.redirect.playStore')}
      </a>
    </AuthLayout>
  );
}
