import { AI_MARK, markedContent } from './answer-blocks';
import type { AiEditor, ToolbarMode } from './types';

type SetToolbar = (mode: ToolbarMode) => void;

interface TiptapCommands {
  _tiptapEditor: { commands: { setTextSelection(range: { from: number; to: number }): boolean } };
}

function selectRange(editor: AiEditor, from: number, to: number) {
  (editor as unknown as TiptapCommands)._tiptapEditor.commands.setTextSelection({ from, to });
}

/**
 * Gives the AI tool something selected to work on and opens it. With nothing selected, a
 * single blank goes in at the caret and is selected, so that the formatting toolbar (which
 * holds the tool) shows; a selection of blanks only is one of those left behind and goes.
 */
export function selectAndOpenAI(editor: AiEditor, setToolbar: SetToolbar) {
  const { from, to } = editor.prosemirrorState.selection;
  const text = editor.prosemirrorState.doc.textBetween(from, to);
  if (from === to || text.trim() === '') {
    editor.transact((tr) => {
      tr.insertText(' ', from, to);
    });
    selectRange(editor, from, from + 1);
  }
  setToolbar('ai');
}

/** The formatting toolbar's AI button: the selection is marked for the tool, which opens. */
export function markSelectionAndOpenAI(editor: AiEditor, setToolbar: SetToolbar) {
  editor.addStyles(AI_MARK);
  setToolbar('ai');
}

/** The whole inline content of a block, selected (a blank put in when it is empty). */
export function selectBlockAndOpenAI(editor: AiEditor, blockId: string, setToolbar: SetToolbar, mark: boolean) {
  const block = editor.getBlock(blockId);
  if (!block || !Array.isArray(block.content)) {
    setToolbar('ai');
    return;
  }
  if (mark && block.content.length > 0) editor.updateBlock(block, { content: markedContent(block.content as never) as never });
  editor.setTextCursorPosition(block, 'start');
  const start = editor.prosemirrorState.selection.from;
  editor.setTextCursorPosition(block, 'end');
  const end = editor.prosemirrorState.selection.from;
  selectRange(editor, start, end);
  selectAndOpenAI(editor, setToolbar);
}

/** Whether a Space press opens the tool: no modifier, and the caret at the very start of a line. */
export function spaceOpensAI(event: KeyboardEvent, editor: AiEditor): boolean {
  if (event.key !== ' ' || event.ctrlKey || event.altKey || event.metaKey) return false;
  const { selection } = editor.prosemirrorState;
  return selection.empty && selection.$from.parentOffset === 0;
}
