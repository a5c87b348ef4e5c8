export interface InlineItem {
  type?: string;
  text?: string;
  href?: string;
  styles?: Record<string, unknown>;
  content?: InlineItem[] | string;
  props?: { type?: string; id?: string; label?: string };
}

export interface MessageBlock {
  id?: string;
  type?: string;
  props?: Record<string, unknown>;
  content?: InlineItem[] | unknown;
  children?: MessageBlock[];
}

/** A mention as the service keeps it beside a message: a span of the message's plain text. */
export interface MessageEntity {
  type: 'user' | 'task' | 'space' | 'doc' | 'file';
  idMention: string;
  label: string;
  start: number;
  end: number;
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

const inlineOf = (block: MessageBlock): InlineItem[] => (Array.isArray(block?.content) ? (block.content as InlineItem[]) : []);

/**
 * The plain text of a block document, blocks on their own lines, and the span each mention
 * takes in it, in document order. Offsets count UTF-16 code units, as the service does.
 */
export function blocksToText(blocks: readonly MessageBlock[]): { text: string; entities: MessageEntity[] } {
  let text = '';
  const entities: MessageEntity[] = [];
  blocks.forEach((block, index) => {
    if (index > 0) text += '\n';
    for (const item of inlineOf(block)) {
      const piece = inlineText(item);
      if (item.type === 'mention') {
        entities.push({
          type: (item.props?.type ?? 'user') as MessageEntity['type'],
          idMention: item.props?.id ?? '',
          label: item.props?.label ?? '',
          start: text.length,
          end: text.length + piece.length,
        });
      }
      text += piece;
    }
  });
  return { text, entities };
}

/** A block holds nothing worth sending: no content, or one run of blanks. */
export function isEmptyBlock(block: MessageBlock): boolean {
  const content = inlineOf(block);
  if (content.length === 0) return true;
  return content.length === 1 && content[0].type === 'text' && !(content[0].text ?? '').trim();
}

/** The blocks without the empty ones that lead or trail: what a message body keeps. */
export function trimEmptyBlocks<T extends MessageBlock>(blocks: readonly T[]): T[] {
  let start = 0;
  let end = blocks.length;
  while (start < end && isEmptyBlock(blocks[start])) start++;
  while (end > start && isEmptyBlock(blocks[end - 1])) end--;
  return blocks.slice(start, end);
}

/**
 * What a composed message sends: its body as block JSON and its mentions; null when its text
 * is blank, which is never sent.
 */
export function composeMessage(blocks: readonly MessageBlock[]): { body: string; entities: MessageEntity[] } | null {
  const kept = trimEmptyBlocks(blocks);
  const { text, entities } = blocksToText(kept);
  if (!text.trim()) return null;
  return { body: JSON.stringify(kept), entities };
}

/** The blocks of a message body, or null when the body is not block JSON (older plain text). */
export function parseBlocks(body: string | null | undefined): MessageBlock[] | null {
  const trimmed = body?.trim();
  if (!trimmed || !trimmed.startsWith('[')) return null;
  try {
    const blocks = JSON.parse(trimmed) as unknown;
    if (!Array.isArray(blocks) || blocks.length === 0) return null;
    const first = blocks[0] as MessageBlock | null;
    return first && typeof first === 'object' && typeof first.type === 'string' ? (blocks as MessageBlock[]) : null;
  } catch {
    return null;
  }
}

/**
 * The plain text of a message body: a block document's text, blocks on their own lines; a body
 * that is not a block document is already plain text.
 */
export function bodyToPlainText(body: string | null | undefined): string {
  if (!body) return '';
  const blocks = parseBlocks(body);
  return blocks ? blocksToText(blocks).text : body;
}
