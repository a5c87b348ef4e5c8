export type DisplayMode = 'standalone' | 'browser';

interface NavigatorWithStandalone extends Navigator {
  standalone?: boolean;
}

/** `standalone` for an installed home-screen app (Safari's flag or the display-mode query). */
export function getDisplayMode(): DisplayMode {
  if ((navigator as NavigatorWithStandalone).standalone === true) return 'standalone';
  if (typeof window.matchMedia === 'function' && window.matchMedia('(display-mode: standalone)').matches) {
    return 'standalone';
  }
  return 'browser';
}

export const isPWA = (): boolean => getDisplayMode() === 'standalone';
