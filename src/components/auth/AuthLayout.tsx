import type { ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import './auth.css';

export interface AuthLayoutProps {
  /** Names the screen for people and tests. */
  screen: string;
  /** The left half's content on wide screens; an illustration when absent. */
  aside?: ReactNode;
  children: ReactNode;
}

function Illustration() {
  return (
    <svg width="280" height="220" viewBox="0 0 280 220" aria-hidden="true">
      <rect x="20" y="30" width="110" height="150" rx="12" fill="#ffffff" opacity="0.9" />
      <rect x="150" y="30" width="110" height="70" rx="12" fill="#0fc8ef" />
      <rect x="150" y="110" width="110" height="70" rx="12" fill="#ffb400" />
      <rect x="36" y="50" width="78" height="10" rx="5" fill="#ff4570" />
      <rect x="36" y="72" width="60" height="8" rx="4" fill="#abb9bc" />
      <rect x="36" y="90" width="70" height="8" rx="4" fill="#abb9bc" />
      <rect x="36" y="108" width="50" height="8" rx="4" fill="#abb9bc" />
    </svg>
  );
}

export function BrandMark() {
  const { t } = useTranslation('global');
  return (
    <div className="auth-mark">
      <svg width="28" height="28" viewBox="0 0 24 24" aria-hidden="true">
        <rect x="2" y="2" width="20" height="20" rx="6" fill="#FCB504" />
        <path d="M8 7h5a3 3 0 0 1 0 6H8zm0 6h6a3 3 0 0 1 0 6H8z" fill="#ffffff" />
      </svg>
      <span>{t('auth.layout.logo')}</span>
    </div>
  );
}

/** Two halves: artwork on the left (wide screens only), the form centred on the right. */
export function AuthLayout({ screen, aside, children }: AuthLayoutProps) {
  return (
    <main className="auth-layout" data-screen={screen}>
      <section className="auth-aside">{aside ?? <Illustration />}</section>
      <section className="auth-main">
        <BrandMark />
        <div className="auth-column">{children}</div>
      </section>
    </main>
  );
}
