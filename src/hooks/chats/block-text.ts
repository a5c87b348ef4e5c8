interface InlineItem {
  type?: string;
  text?: string;
  href?: string;
  content?: InlineItem[] | string;
  props?: { type?: string; label?: string };
}

interface Block {
  content?: InlineItem[] | unknown;
}

function inlineText(item: InlineItem): string {
  if (item.type === 'text') return item.text ?? '';
  if (item.type === 'mention') return `${item.props?.type === 'user' ? '@' : '#'}${item.props?.label ?? ''} `;
  if (item.type === 'link') {
    const first = Array.isArray(item.content) ? item.content.find((c) => c.type === 'text') : undefined;
    return first?.text || item.href || '';
  }
  return '';
}

/**
 * The plain text of a message body: a block document's text, blocks on their own lines; a body
 * that is not a block document is already plain text.
 */
export function bodyToPlainText(body: string | null | undefined): string {
  if (!body) return '';
  const trimmed = body.trim();
  if (!trimmed.startsWith('[')) return body;
  try {
    const blocks = JSON.parse(trimmed) as unknown;
    if (!Array.isArray(blocks)) return body;
    return (blocks as Block[])
      .map((block) => (Array.isArray(block?.content) ? (block.content as InlineItem[]).map(inlineText).join('') : ''))
      .join('\n');
  } catch {
    return body;
  }
}
