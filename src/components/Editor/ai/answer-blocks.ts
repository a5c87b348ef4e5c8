/** Turning the assistant's Markdown into blocks, and taking the AI tool's marking out again. */

interface MarkdownReader {
  tryParseMarkdownToBlocks(markdown: string): unknown[];
}

/**
 * The answer as blocks to put into the document. The import's block ids are dropped so that the
 * editor gives each inserted block a fresh one, even when the same answer goes in twice.
 */
export function answerToBlocks(editor: MarkdownReader, markdown: string): unknown[] {
  const withoutIds = (block: unknown): unknown => {
    if (!block || typeof block !== 'object') return block;
    const { id: _id, children, ...rest } = block as { id?: string; children?: unknown[] };
    return { ...rest, children: Array.isArray(children) ? children.map(withoutIds) : [] };
  };
  return editor.tryParseMarkdownToBlocks(markdown).map(withoutIds);
}

export const AI_MARK = { textColor: 'white', backgroundColor: 'hblue' } as const;

interface InlineItem {
  type?: string;
  text?: string;
  styles?: Record<string, unknown>;
}

interface BlockLike {
  id: string;
  content?: unknown;
}

export interface ContentUpdate {
  id: string;
  content: InlineItem[];
}

/**
 * The content changes that take the AI marking off the document's top-level blocks: a block
 * with any item marked "hblue" loses both marking colours on every item, and a block whose text
 * is nothing but blanks (the blank the tool put in to have something selected) loses them.
 * Blocks that need nothing are not listed, so closing the tool changes nobody's document.
 */
export function clearAiMarks(blocks: readonly BlockLike[]): ContentUpdate[] {
  const updates: ContentUpdate[] = [];
  for (const block of blocks) {
    if (!Array.isArray(block.content)) continue;
    let content = block.content as InlineItem[];
    let changed = false;
    if (content.some((item) => item.styles?.backgroundColor === AI_MARK.backgroundColor)) {
      content = content.map((item) => {
        if (!item.styles) return item;
        const { textColor: _t, backgroundColor: _b, ...styles } = item.styles;
        return { ...item, styles };
      });
      changed = true;
    }
    const texts = content.filter((item) => item.type === 'text');
    const joined = texts.map((item) => item.text ?? '').join('');
    if (joined.length > 0 && joined.trim() === '') {
      content = content.filter((item) => item.type !== 'text');
      changed = true;
    }
    if (changed) updates.push({ id: block.id, content });
  }
  return updates;
}

/** A block's inline items with the AI marking added, as the side menu's "Ask AI" gives them. */
export function markedContent(content: readonly InlineItem[]): InlineItem[] {
  return content.map((item) => (item.styles ? { ...item, styles: { ...item.styles, ...AI_MARK } } : item));
}
