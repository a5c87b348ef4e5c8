export interface BlocknoteCollabProps {
  /** The room: the id of the record being edited, or "temp" before it exists. */
  id: string;
  /** The space whose people and content the menus offer; the route's space when absent. */
  spaceId?: string;
  /** The record's title, context for the AI tool. */
  title?: string;
  isMobile?: boolean;
  isFullPage?: boolean;
  /** Called on every change with the whole shared document as one base64 Yjs update. */
  updateContent?(value: string): void;
}

export interface BlocknoteHandle {
  focus(): void;
  /** Puts the cursor at the end of the last block, then focuses the editor. */
  focusLastBlock(): void;
}
