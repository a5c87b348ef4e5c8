import { create } from 'zustand';
import type { Message } from '@/js/types';

export type ChatStoreMessage = Message;

type Updater<T> = T | ((previous: T) => T);

export interface ChatStoreState {
  /** Messages whose attachments are still uploading, shown before the service has them. */
  previewMessages: ChatStoreMessage[];
  draftMessage: ChatStoreMessage | null;
  /** Status text while the assistant answers. */
  loadingStatus: string | null;
  activeThread: ChatStoreMessage | null;
  setPreviewMessages: (next: Updater<ChatStoreMessage[]>) => void;
  setDraftMessage: (message: ChatStoreMessage | null) => void;
  setLoadingStatus: (status: string | null) => void;
  setActiveThread: (message: ChatStoreMessage | null) => void;
}

export const useChatStore = create<ChatStoreState>()((set) => ({
  previewMessages: [],
  draftMessage: null,
  loadingStatus: null,
  activeThread: null,
  setPreviewMessages: (next) =>
    set((state) => ({
      previewMessages: typeof next === 'function' ? next(state.previewMessages) : next,
    })),
  setDraftMessage: (draftMessage) => set({ draftMessage }),
  setLoadingStatus: (loadingStatus) => set({ loadingStatus }),
  setActiveThread: (activeThread) => set({ activeThread }),
}));
