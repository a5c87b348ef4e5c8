import type { EditorSchema } from '../schema';

export type ToolbarMode = 'basic' | 'ai';

export type AiEditor = EditorSchema['BlockNoteEditor'];
