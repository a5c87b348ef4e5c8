// Colour palettes of spaces, tasks, tags and column icons.

/** Colours given to new spaces and tasks. */
export const RANDOM_COLORS = ['#FB8C72', '#34D7F8', '#D867C7', '#FBD067', '#47A1ED', '#4ED297', '#D5E1E4'] as const;

/** Tag backgrounds; the text colour at the same index goes with each. */
export const TAG_BACKGROUND_COLORS = [
  '#EEEBFF',
  '#EBF6FF',
  '#E6F7E6',
  '#FFE6E6',
  '#FFEDE6',
  '#FFFFE6',
  '#F2E6FF',
  '#FFE6F2',
  '#E6E6E6',
  '#E6F2FF',
  '#E6FFE6',
  '#FFF5E6',
] as const;

export const TAG_TEXT_COLORS = [
  '#3251DF',
  '#3290DF',
  '#388E3C',
  '#DF3290',
  '#DF325D',
  '#DF9032',
  '#9032DF',
  '#DF3290',
  '#5DDF32',
  '#3290DF',
  '#1B5E20',
  '#DF5D32',
] as const;

/** Text colour for a tag background that is not in the palette. */
export const TAG_FALLBACK_TEXT_COLOR = '#09323Ade';

/** Colours of column icons 1 to 12. */
export const ICON_COLORS = [
  '#fb8c72',
  '#0ac9ef',
  '#fcb504',
  '#05d677',
  '#d867c7',
  '#d5e1e4',
  '#05d6a2',
  '#47a1ed',
  '#9aafb4',
  '#ff3d67',
  '#ffcc4c',
  '#1b79df',
] as const;

function pick<T>(values: readonly T[]): T {
  return values[Math.floor(Math.random() * values.length)];
}

/** A random colour for a new space or task. */
export function rcolor(): string {
  return pick(RANDOM_COLORS);
}

/** A random tag background. */
export function rcolorTags(): string {
  return pick(TAG_BACKGROUND_COLORS);
}

/** The text colour that goes with a tag background. */
export function getTagColor(background: string | null | undefined): string {
  const wanted = (background ?? '').toUpperCase();
  const index = (TAG_BACKGROUND_COLORS as readonly string[]).indexOf(wanted);
  return index < 0 ? TAG_FALLBACK_TEXT_COLOR : TAG_TEXT_COLORS[index];
}

/** Colour of a column icon; anything outside 1 to 12 gets the neutral sixth colour. */
export function colorsIcon(icon: number | null | undefined): string {
  if (typeof icon === 'number' && Number.isInteger(icon) && icon >= 1 && icon <= ICON_COLORS.length) {
    return ICON_COLORS[icon - 1];
  }
  return ICON_COLORS[5];
}
