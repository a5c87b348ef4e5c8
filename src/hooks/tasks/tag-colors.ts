export const TAG_BACKGROUNDS = [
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
const TAG_TEXTS = [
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
export const LIST_COLOR = '#d5e1e4';
const UNKNOWN_TEXT = '#09323Ade';

/** A new tag's background: a random one of the palette; lists are all one colour. */
export function newTagColor(isList: boolean, random: () => number = Math.random): string {
  if (isList) return LIST_COLOR;
  return TAG_BACKGROUNDS[Math.floor(random() * TAG_BACKGROUNDS.length) % TAG_BACKGROUNDS.length];
}

/** The text colour that goes with a tag background. */
export function getTagColor(background: string | null | undefined): string {
  const index = TAG_BACKGROUNDS.findIndex((entry) => entry.toLowerCase() === (background ?? '').toLowerCase());
  return index < 0 ? UNKNOWN_TEXT : TAG_TEXTS[index];
}
