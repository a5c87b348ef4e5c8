import type { CSSProperties } from 'react';
import { getSidebarThemeColors, getStateSetting, type SidebarThemeColors, type User } from '@/js/types';

export function themeColorsFor(user: Pick<User, 'theme' | 'settings'> | null | undefined): SidebarThemeColors {
  const dark = Boolean(getStateSetting(user?.settings, 'darkmode').active);
  return getSidebarThemeColors(user?.theme, dark);
}

/** The theme as custom properties, so every part of the frame can read it from CSS. */
export function themeCssVariables(colors: SidebarThemeColors): CSSProperties {
  return {
    '--theme-main': colors.main,
    '--theme-gradient-from': colors.gradient.from,
    '--theme-gradient-to': colors.gradient.to,
    '--theme-hover': colors.hover,
    '--theme-active': colors.active,
    '--theme-secondary': colors.secondary,
    '--theme-secondary-hover': colors.secondaryHover,
    '--theme-icon': colors.icon,
  } as CSSProperties;
}
