/** Brand colours: the same in both themes. */
export const BRAND_COLORS = {
  blue: '#0fc8ef',
  blueHover: '#02bbe2',
  red: '#ff4570',
  redHover: '#ff1248',
  yellow: '#FFB400',
  green: '#05D677',
  purple: '#c26edc',
  grey: '#ABB9BC',
  greyHover: '#97a8ac',
  charcoal: '#CAD9DC',
  white: '#ffffff',
  black: '#000000',
} as const;

/**
 * Semantic tokens name a page-wide custom property; its value follows the document's
 * `data-theme` (see theme.css), so components never branch on the theme themselves.
 */
export const SEMANTIC_TOKENS = {
  primaryText: '--text-1',
  secondaryText: '--text-2',
  tertiaryText: '--text-3',
  quaternaryText: '--text-4',
  primary: '--bg-1',
  'primary-hover': '--bg-1-hover',
  secondary: '--bg-2',
  'secondary-hover': '--bg-2-hover',
  app: '--bg-app',
  sidebar: '--bg-sidebar',
  canvas: '--bg-canvas',
  'surface-1': '--bg-surface-1',
  'surface-2': '--bg-surface-2',
  'surface-3': '--bg-surface-3',
  selected: '--bg-selected',
  primaryBorder: '--border-primary',
  borderDefault: '--border-default',
  borderStrong: '--border-strong',
  divider: '--divider',
  iconPrimary: '--icon-primary',
  iconSecondary: '--icon-secondary',
} as const;

export type SemanticToken = keyof typeof SEMANTIC_TOKENS;

/** A CSS value for a token, e.g. `color: token('primaryText')`. */
export function token(name: SemanticToken): string {
  return `var(${SEMANTIC_TOKENS[name]})`;
}

export const FONT_FAMILY =
  '"Inter Variable", "Inter", system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif';
