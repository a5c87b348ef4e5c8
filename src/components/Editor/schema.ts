import { BlockNoteSchema, defaultInlineContentSpecs } from '@blocknote/core';
import { Mention } from './mention/Mention';

/** Every editor of the program: the kit's blocks and styles, plus mentions. */
export const editorSchema = BlockNoteSchema.create({
  inlineContentSpecs: { ...defaultInlineContentSpecs, mention: Mention },
});

export type EditorSchema = typeof editorSchema;
