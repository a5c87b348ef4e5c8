// Colour themes of the workspace sidebar, chosen per user (`User.theme`).

export type SidebarThemeId = 'default' | 'indigo' | 'emerald' | 'plum' | 'slate' | 'crimson' | 'teal' | 'rose';

export interface ModeColors {
  light: string;
  dark: string;
}

export interface SidebarTheme {
  name: string;
  main: string;
  gradient: { from: string; to: string };
  hover: string;
  active: string;
  secondary: ModeColors;
  secondaryHover: ModeColors;
}

const HOVER_OVERLAY = 'rgba(255, 255, 255, 0.15)';
const ACTIVE_OVERLAY = 'rgba(255, 255, 255, 0.25)';

// Same values as the design system's primaryText (dark) and secondaryText (light).
const ICON_COLOR_DARK = 'rgba(255, 255, 255, .92)';
const ICON_COLOR_LIGHT = '#5f6670';

function theme(
  name: string,
  main: string,
  gradientTo: string,
  secondary: [light: string, dark: string],
  secondaryHover: [light: string, dark: string],
): SidebarTheme {
  return {
    name,
    main,
    gradient: { from: main, to: gradientTo },
    hover: HOVER_OVERLAY,
    active: ACTIVE_OVERLAY,
    secondary: { light: secondary[0], dark: secondary[1] },
    secondaryHover: { light: secondaryHover[0], dark: secondaryHover[1] },
  };
}

export const SIDEBAR_THEMES: Readonly<Record<SidebarThemeId, SidebarTheme>> = {
  default: theme('Stone Grey', '#3F3F46', '#52525B', ['#FAFAFA', '#27272A'], ['#F4F4F5', '#3F3F46']),
  indigo: theme('Midnight Indigo', '#1E1B4B', '#312E81', ['#EEF2FF', '#141233'], ['#E0E7FF', '#1E1B4B']),
  emerald: theme('Deep Emerald', '#064E3B', '#047857', ['#ECFDF5', '#043629'], ['#D1FAE5', '#064E3B']),
  plum: theme('Royal Plum', '#2E1065', '#581C87', ['#F5F3FF', '#1E0B42'], ['#EDE9FE', '#2E1065']),
  slate: theme('Slate Ocean', '#0F172A', '#1E293B', ['#F1F5F9', '#020617'], ['#E2E8F0', '#0F172A']),
  crimson: theme('Dark Crimson', '#450A0A', '#7F1D1D', ['#FEF2F2', '#2D0606'], ['#FECACA', '#450A0A']),
  teal: theme('Charcoal Teal', '#134E4A', '#0F766E', ['#F0FDFA', '#0D3331'], ['#CCFBF1', '#134E4A']),
  rose: theme('Rose Blush', '#9D174D', '#BE185D', ['#FDF2F8', '#6B0F35'], ['#FCE7F3', '#9D174D']),
};

export const SIDEBAR_THEME_IDS = Object.keys(SIDEBAR_THEMES) as SidebarThemeId[];

export function isSidebarThemeId(value: unknown): value is SidebarThemeId {
  return typeof value === 'string' && Object.prototype.hasOwnProperty.call(SIDEBAR_THEMES, value);
}

export interface SidebarThemeColors {
  main: string;
  gradient: { from: string; to: string };
  hover: string;
  active: string;
  secondary: string;
  secondaryHover: string;
  icon: string;
}

/** Colours of a theme for the current mode; an unknown or missing id means `default`. */
export function getSidebarThemeColors(themeId: string | null | undefined, isDarkMode: boolean): SidebarThemeColors {
  const chosen = SIDEBAR_THEMES[isSidebarThemeId(themeId) ? themeId : 'default'];
  const mode = isDarkMode ? 'dark' : 'light';
  return {
    main: chosen.main,
    gradient: chosen.gradient,
    hover: chosen.hover,
    active: chosen.active,
    secondary: chosen.secondary[mode],
    secondaryHover: chosen.secondaryHover[mode],
    icon: isDarkMode ? ICON_COLOR_DARK : ICON_COLOR_LIGHT,
  };
}
