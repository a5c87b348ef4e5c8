import { Fragment, type CSSProperties, type ReactNode } from 'react';
import { parseBlocks, type InlineItem, type MessageBlock } from '@/hooks/chats/block-text';
import { MentionBadge } from '@/components/Editor/mention/MentionBadge';
import type { MentionType } from '@/components/Editor/mention/mention-items';
import type { Message } from '@/js/types';

const PARSED_LIMIT = 1000;
const parsed = new Map<string, MessageBlock[] | null>();

/** Block JSON is parsed once per body: lists re-render often and long chats hold many bodies. */
function blocksOf(body: string): MessageBlock[] | null {
  if (parsed.has(body)) return parsed.get(body) ?? null;
  const blocks = parseBlocks(body);
  if (parsed.size >= PARSED_LIMIT) parsed.delete(parsed.keys().next().value as string);
  parsed.set(body, blocks);
  return blocks;
}

function textStyle(styles: Record<string, unknown> = {}): CSSProperties {
  const style: CSSProperties = {};
  if (styles.bold) style.fontWeight = 600;
  if (styles.italic) style.fontStyle = 'italic';
  const lines = [styles.underline && 'underline', styles.strike && 'line-through'].filter(Boolean);
  if (lines.length) style.textDecoration = lines.join(' ');
  if (typeof styles.textColor === 'string' && styles.textColor !== 'default') style.color = styles.textColor;
  if (typeof styles.backgroundColor === 'string' && styles.backgroundColor !== 'default')
    style.backgroundColor = styles.backgroundColor;
  return style;
}

function Inline({ item }: { item: InlineItem }) {
  if (item.type === 'text') {
    if (item.styles?.code) return <code className="bl-inline-code">{item.text}</code>;
    return <span style={textStyle(item.styles)}>{item.text}</span>;
  }
  if (item.type === 'mention')
    return (
      <MentionBadge
        type={(item.props?.type ?? 'user') as MentionType}
        label={item.props?.label || 'Unknown'}
        entityId={item.props?.id}
      />
    );
  if (item.type === 'link') {
    const children = Array.isArray(item.content) ? item.content : [];
    return (
      <a href={item.href} target="_blank" rel="noopener noreferrer">
        {children.length ? children.map((child, i) => <Inline key={i} item={child} />) : item.href}
      </a>
    );
  }
  return null;
}

function inlineContent(block: MessageBlock): ReactNode {
  const content = Array.isArray(block.content) ? (block.content as InlineItem[]) : [];
  return content.map((item, i) => <Inline key={i} item={item} />);
}

function tableCells(block: MessageBlock) {
  const rows = (block.content as { rows?: { cells?: unknown[] }[] } | undefined)?.rows ?? [];
  return rows.map((row) =>
    (row.cells ?? []).map((cell) =>
      Array.isArray(cell) ? (cell as InlineItem[]) : ((cell as { content?: InlineItem[] })?.content ?? []),
    ),
  );
}

function Block({ block }: { block: MessageBlock }) {
  const props = block.props ?? {};
  let own: ReactNode;
  switch (block.type) {
    case 'heading': {
      const level = props.level === 1 ? 'h3' : props.level === 2 ? 'h4' : 'h5';
      const Heading = level;
      own = <Heading className="bl-block-heading">{inlineContent(block)}</Heading>;
      break;
    }
    case 'bulletListItem':
      own = <p className="bl-block-item">• {inlineContent(block)}</p>;
      break;
    case 'numberedListItem':
      own = (
        <p className="bl-block-item">
          {Number(props.index ?? 0) + 1}. {inlineContent(block)}
        </p>
      );
      break;
    case 'checkListItem':
      own = (
        <p className="bl-block-item">
          <input type="checkbox" checked={!!props.checked} readOnly /> {inlineContent(block)}
        </p>
      );
      break;
    case 'codeBlock':
      own = <pre className="bl-block-code">{inlineContent(block)}</pre>;
      break;
    case 'image':
      own = (
        <figure className="bl-block-image">
          <img src={String(props.url ?? '')} alt={String(props.caption ?? '')} loading="lazy" style={{ maxHeight: 400 }} />
          {props.caption ? <figcaption>{String(props.caption)}</figcaption> : null}
        </figure>
      );
      break;
    case 'table':
      own = (
        <table className="bl-block-table">
          <tbody>
            {tableCells(block).map((cells, r) => (
              <tr key={r}>
                {cells.map((cell, c) => (
                  <td key={c}>
                    {cell.map((item, i) => (
                      <Inline key={i} item={item} />
                    ))}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      );
      break;
    default:
      // A paragraph, and any type this view does not know, shows its text; an empty one keeps a line.
      own = <p className="bl-block-paragraph">{inlineContent(block)}</p>;
  }
  return (
    <>
      {own}
      {block.children?.length ? (
        <div className="bl-block-children">
          {block.children.map((child, i) => (
            <Block key={child.id ?? i} block={child} />
          ))}
        </div>
      ) : null}
    </>
  );
}

/** An older plain body: its text with line breaks, each mention span drawn as a badge. */
function PlainBody({ body, entities }: { body: string; entities: Message['entities'] }) {
  const spans = (entities ?? [])
    .filter((e): e is NonNullable<typeof e> => !!e && typeof e.start === 'number' && typeof e.end === 'number')
    .sort((a, b) => (a.start ?? 0) - (b.start ?? 0));
  const parts: ReactNode[] = [];
  let at = 0;
  for (const entity of spans) {
    const start = entity.start ?? 0;
    if (start < at || start > body.length) continue;
    parts.push(body.slice(at, start));
    parts.push(
      <MentionBadge
        key={`m${start}`}
        type={(entity.type ?? 'user') as MentionType}
        label={entity.label || 'Unknown'}
        entityId={entity.idMention ?? undefined}
      />,
    );
    at = Math.max(start, Math.min(entity.end ?? start, body.length));
  }
  parts.push(body.slice(at));
  return (
    <div className="bl-message-body is-plain">
      {parts.map((part, i) => (
        <Fragment key={i}>{part}</Fragment>
      ))}
    </div>
  );
}

/** A text message's body: its blocks with mentions as badges, or an older plain body. */
export function MessageBody({ message }: { message: Pick<Message, 'body' | 'entities'> }) {
  const body = message.body ?? '';
  const blocks = blocksOf(body);
  if (!blocks) return <PlainBody body={body} entities={message.entities} />;
  return (
    <div className="bl-message-body is-blocks">
      {blocks.map((block, i) => (
        <Block key={block.id ?? i} block={block} />
      ))}
    </div>
  );
}
