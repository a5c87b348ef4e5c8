import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';

// The editor and its kit are a chunk of their own: nothing of them loads before a document opens.
export const BlocknoteCollab = lazyWithRetry(() => import('./BlocknoteCollab'));
export { EditorSkeleton } from './EditorSkeleton';
export type { BlocknoteCollabProps, BlocknoteHandle } from './types';
