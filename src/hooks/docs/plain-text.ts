interface InlineItem {
  type?: string;
  text?: string;
  href?: string;
  props?: { label?: string };
  content?: InlineItem[];
}

function inlineText(item: InlineItem): string {
  switch (item?.type) {
    case 'text':
      return item.text ?? '';
    case 'mention':
      return `@${item.props?.label ?? ''}`;
    case 'link': {
      const first = Array.isArray(item.content) ? item.content[0] : undefined;
      return first?.type === 'text' ? (first.text ?? item.href ?? '') : (item.href ?? '');
    }
    default:
      return '';
  }
}

/**
 * The readable text of a block JSON body: one line per top-level block. Older messages are
 * plain text, so anything that is not an array of blocks, or reads as nothing, comes back as is.
 */
export function blocknoteToPlainText(body: string): string {
  if (!body) return '';
  let blocks: unknown;
  try {
    blocks = JSON.parse(body);
  } catch {
    return body;
  }
  if (!Array.isArray(blocks)) return body;
  const text = blocks
    .map((block: { content?: unknown }) =>
      Array.isArray(block?.content) ? (block.content as InlineItem[]).map(inlineText).join('') : '',
    )
    .join('\n')
    .trim();
  return text || body;
}
