// Block JSON: the array-of-blocks form of rich text that the editor reads
// and writes and that text messages carry as their body.

export type BlockKind =
  | 'paragraph'
  | 'heading'
  | 'quote'
  | 'codeBlock'
  | 'bulletListItem'
  | 'numberedListItem'
  | 'checkListItem'
  | 'table'
  | 'file'
  | 'image'
  | 'video'
  | 'audio';

export interface TextStyles {
  bold?: boolean;
  italic?: boolean;
  underline?: boolean;
  strike?: boolean;
  code?: boolean;
  textColor?: string;
  backgroundColor?: string;
}

export interface TextItem {
  type: 'text';
  text: string;
  styles: TextStyles;
}

export interface LinkItem {
  type: 'link';
  href: string;
  content: TextItem[];
}

export interface MentionItem {
  type: 'mention';
  props: Record<string, unknown>;
}

export type InlineItem = TextItem | LinkItem | MentionItem;

export interface TableCell {
  type: 'tableCell';
  props: Record<string, unknown>;
  content: InlineItem[];
}

export interface TableContent {
  type: 'tableContent';
  rows: { cells: Array<InlineItem[] | TableCell> }[];
}

/** One editor block. */
export interface BlockType {
  id: string;
  type: BlockKind | (string & {});
  props: Record<string, unknown>;
  /** Inline items for text blocks, table content for tables, absent for file blocks. */
  content?: InlineItem[] | TableContent;
  children: BlockType[];
}
