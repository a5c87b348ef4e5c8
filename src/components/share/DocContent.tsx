import '@blocknote/mantine/style.css';
import type { PartialBlock } from '@blocknote/core';
import { BlockNoteView } from '@blocknote/mantine';
import { useCreateBlockNote } from '@blocknote/react';
import { editorSchema } from '@/components/Editor/schema';
import { THEME } from '@/components/Editor/theme';
import { DEFAULT_DOC_EMOJI } from '@/hooks/docs/emoji-search';

export interface DocContentProps {
  description?: string | null;
  emoji?: string | null;
  title?: string | null;
  cover?: string | null;
}

type Blocks = PartialBlock<
  typeof editorSchema.blockSchema,
  typeof editorSchema.inlineContentSchema,
  typeof editorSchema.styleSchema
>[];

const EMPTY: Blocks = [{ type: 'paragraph' }];

/** The block JSON of a public document; one empty paragraph when it is missing or unreadable. */
export function parsePublicBlocks(description: string | null | undefined): Blocks {
  if (!description) return EMPTY;
  try {
    const blocks = JSON.parse(description) as unknown;
    return Array.isArray(blocks) && blocks.length > 0 ? (blocks as Blocks) : EMPTY;
  } catch {
    return EMPTY;
  }
}

function ReadOnlyBlocks({ blocks }: { blocks: Blocks }) {
  const editor = useCreateBlockNote({ schema: editorSchema, initialContent: blocks }, [blocks]);
  return (
    <BlockNoteView editor={editor} theme={THEME} editable={false} formattingToolbar={false} slashMenu={false} sideMenu={false} />
  );
}

/** A public document, read-only: cover, emoji, title and content. */
export default function DocContent({ description, emoji, title, cover }: DocContentProps) {
  return (
    <article className="doc-content">
      {cover && (
        <img className="doc-content-cover" src={cover} alt="" style={{ width: '100%', height: 150, objectFit: 'cover' }} />
      )}
      <div style={{ maxWidth: 708, margin: '0 auto', padding: '16px 24px' }}>
        <div style={{ fontSize: 48 }}>{emoji || DEFAULT_DOC_EMOJI}</div>
        {title && <h1>{title}</h1>}
        <ReadOnlyBlocks blocks={parsePublicBlocks(description)} />
      </div>
    </article>
  );
}
