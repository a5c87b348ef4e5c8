import { useTranslation } from 'react-i18next';

export interface ScreenPlaceholderProps {
  screen: string;
  titleKey: string;
  fallback: string;
  detail?: string;
}

/** A route's stand-in until its real screen lands: names itself for people and tests. */
export function ScreenPlaceholder({ screen, titleKey, fallback, detail }: ScreenPlaceholderProps) {
  const { t } = useTranslation('global');
  return (
    <main data-screen={screen} style={{ padding: 32 }}>
      <h1>{t(titleKey, fallback)}</h1>
      {detail && <p data-detail="">{detail}</p>}
    </main>
  );
}
