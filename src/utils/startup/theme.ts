export type ThemeName = 'light' | 'dark';

export const DARKMODE_KEY = 'darkmode';

/** Sign-in and sign-up pages are always light, whatever the user chose for the workspace. */
export function themeForPath(pathname: string, darkmode: string | null): ThemeName {
  if (pathname.startsWith('/signin') || pathname.startsWith('/signup')) return 'light';
  return darkmode === 'true' ? 'dark' : 'light';
}

function readDarkmode(): string | null {
  try {
    return window.localStorage.getItem(DARKMODE_KEY);
  } catch {
    return null;
  }
}

export function initializeTheme(pathname: string = window.location.pathname): ThemeName {
  const theme = themeForPath(pathname, readDarkmode());
  document.documentElement.setAttribute('data-theme', theme);
  return theme;
}
