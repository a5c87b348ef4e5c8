import { DARKMODE_KEY } from '@/utils/startup/theme';

export interface LoadingColors {
  background: string;
  text: string;
}

export const DARK_LOADING: LoadingColors = { background: '#0d1014', text: 'rgba(255, 255, 255, 0.82)' };
export const LIGHT_LOADING: LoadingColors = { background: '#f7f7f8', text: 'rgba(0, 0, 0, 0.72)' };

/** The document's theme when set, else the stored preference; dark when neither is readable. */
export function loadingColors(): LoadingColors {
  const attribute = typeof document !== 'undefined' ? document.documentElement.getAttribute('data-theme') : null;
  if (attribute === 'light') return LIGHT_LOADING;
  if (attribute === 'dark') return DARK_LOADING;
  try {
    const stored = window.localStorage.getItem(DARKMODE_KEY);
    if (stored !== null) return stored === 'true' ? DARK_LOADING : LIGHT_LOADING;
  } catch {
    // unreadable storage: fall through to dark
  }
  return DARK_LOADING;
}
