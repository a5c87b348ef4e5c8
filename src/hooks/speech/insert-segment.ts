import type { MutableRefObject } from 'react';

interface InlineItem {
  type?: string;
  text?: string;
}

export interface SpeechBlock {
  id: string;
  content?: unknown;
}

/** What writing a segment needs of a block editor (BlockNote's editor has it). */
export interface SpeechEditor {
  getBlock(id: string): SpeechBlock | undefined;
  updateBlock(id: string, update: { content: string }): unknown;
  insertBlocks(blocks: { type: 'paragraph'; content: string }[], referenceId: string, placement: 'after'): unknown;
  getNextBlock?(id: string): SpeechBlock | undefined;
}

/** No content, an empty inline list, or only text items that are blank. */
export function isBlankBlock(block: SpeechBlock): boolean {
  if (block.content === undefined || block.content === null) return true;
  if (!Array.isArray(block.content)) return false;
  return (block.content as InlineItem[]).every((item) => item.type === 'text' && !(item.text ?? '').trim());
}

export interface InsertSegmentParams {
  editor: SpeechEditor;
  segment: string;
  afterBlockId: string | null | undefined;
  lastInsertedBlockIdRef: MutableRefObject<string | null>;
}

/**
 * Writes one final segment: into the reference block when that block is blank, otherwise as a
 * new paragraph after it; the block written is remembered for the next segment. Nothing
 * happens for an empty segment or a reference block that no longer exists.
 */
export function insertSpeechSegmentIntoEditor({
  editor,
  segment,
  afterBlockId,
  lastInsertedBlockIdRef,
}: InsertSegmentParams): void {
  const text = segment.trim();
  if (!text || !afterBlockId) return;
  const reference = editor.getBlock(afterBlockId);
  if (!reference) return;
  try {
    if (isBlankBlock(reference)) {
      editor.updateBlock(reference.id, { content: text });
      lastInsertedBlockIdRef.current = reference.id;
      return;
    }
    const inserted = editor.insertBlocks([{ type: 'paragraph', content: text }], reference.id, 'after');
    const first = Array.isArray(inserted) ? (inserted[0] as SpeechBlock | undefined) : undefined;
    const next = first ?? editor.getNextBlock?.(reference.id);
    if (next) lastInsertedBlockIdRef.current = next.id;
  } catch (error) {
    console.error('Writing a dictated segment failed:', error);
  }
}
