import { create } from 'zustand';
import { useChatStore } from './useChatStore';
import { clampSlidebarWidth, readStoredSlidebarWidth, storeSlidebarWidth } from './slidebar-width';

export type ModalType =
  | 'task'
  | 'project'
  | 'privat'
  | 'inviteTeam'
  | 'inviteUser'
  | 'event'
  | 'syncCalendar'
  | 'newStory'
  | 'figma'
  | 'search'
  | 'phone'
  | 'welcomeuser';

export interface DashboardModal {
  type: ModalType;
  file?: unknown;
}

export interface DashboardGallery {
  fileId?: string;
  category?: string;
}

export type SlidebarKind = 'calendar';

export interface DashboardStoreState {
  chatId: string | null;
  gallery: DashboardGallery | null;
  modal: DashboardModal | null;
  isSidebarActive: boolean;
  step: number;
  slidebar: SlidebarKind | null;
  slidebarWidth: number;
  pendingAiMessage: string | null;
  setChat: (id?: string | null) => void;
  setGallery: (fileId?: string, category?: string) => void;
  setModal: (type?: ModalType | null, file?: unknown) => void;
  setIsSidebarActive: (active: boolean) => void;
  setStep: (step: number) => void;
  setSlidebar: (kind?: SlidebarKind | null) => void;
  setSlidebarWidth: (width: number) => void;
  setPendingAiMessage: (message: string | null) => void;
}

export const useDashboardStore = create<DashboardStoreState>()((set) => ({
  chatId: null,
  gallery: null,
  modal: null,
  isSidebarActive: true,
  step: 0,
  slidebar: null,
  slidebarWidth: readStoredSlidebarWidth(),
  pendingAiMessage: null,
  setChat: (id) => set(id ? { chatId: id, slidebar: null } : { chatId: null }),
  // Without a file the entry exists but shows nothing, which closes the viewer.
  setGallery: (fileId, category) => set({ gallery: { fileId, category } }),
  setModal: (type, file) => set({ modal: type ? { type, file } : null }),
  setIsSidebarActive: (isSidebarActive) => set({ isSidebarActive }),
  setStep: (step) => set({ step }),
  setSlidebar: (kind) => {
    if (kind === 'calendar') {
      useChatStore.getState().setActiveThread(null);
      set({ slidebar: 'calendar', chatId: null });
    } else {
      set({ slidebar: null });
    }
  },
  setSlidebarWidth: (width) => {
    const clamped = clampSlidebarWidth(Number.isFinite(width) ? width : readStoredSlidebarWidth());
    storeSlidebarWidth(clamped);
    set({ slidebarWidth: clamped });
  },
  setPendingAiMessage: (pendingAiMessage) => set({ pendingAiMessage }),
}));
