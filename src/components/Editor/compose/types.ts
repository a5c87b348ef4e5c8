import type { MessageBlock } from '@/hooks/chats/block-text';
import type { DictationTarget } from '@/hooks/speech';

export interface ComposeEditorProps {
  /** The space whose people and content the mention menus offer. */
  spaceId?: string;
  placeholder: string;
  /** Enter without Shift: the editor's blocks as they stand. */
  onSubmit(blocks: MessageBlock[]): void;
  /** Pictures pasted into the editor; without it they paste as the kit pastes them. */
  onPastePictures?(pictures: File[]): void;
}

export interface ComposeEditorHandle {
  focus(): void;
  getBlocks(): MessageBlock[];
  /** Replaces the content (an empty list leaves one empty paragraph) and puts the cursor at its end. */
  setBlocks(blocks: MessageBlock[]): void;
  /** Back to one empty paragraph. */
  clear(): void;
  insertText(text: string): void;
  /** Opens the people menu at the cursor, as typing "@" does. */
  openMentionMenu(): void;
  /** Where dictated segments go: after the input's last block. */
  dictationTarget(): DictationTarget;
}
