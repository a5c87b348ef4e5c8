import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';

// The editor and its kit are a chunk of their own: nothing of them loads before a document opens.
export const BlocknoteCollab = lazyWithRetry(() => import('./BlocknoteCollab'));
// The compose box's editor shares that chunk's kit; the chat shows a placeholder until it arrives.
export const DeferredEditorView = lazyWithRetry(() => import('./compose/ComposeEditor'));
export { EditorSkeleton } from './EditorSkeleton';
export type { BlocknoteCollabProps, BlocknoteHandle } from './types';
export type { ComposeEditorHandle, ComposeEditorProps } from './compose/types';
