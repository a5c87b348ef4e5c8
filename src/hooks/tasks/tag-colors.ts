import { rcolorTags } from '@/js/types/colors';

/** Lists are all one colour; only tags get a colour of their own. */
export const LIST_COLOR = '#d5e1e4';

/** A new tag's background: a random one of the tag palette; a list's is the list colour. */
export function newTagColor(isList: boolean): string {
  return isList ? LIST_COLOR : rcolorTags();
}
