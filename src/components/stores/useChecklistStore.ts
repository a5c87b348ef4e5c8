import { create } from 'zustand';

export type ChecklistModalType =
  'main' | 'learnBasics' | 'aiAgents' | 'inviteTeam' | 'personalizePlatform' | 'configureWorkspace';

export interface ChecklistStoreState {
  modalType: ChecklistModalType | null;
  setModalType: (modalType: ChecklistModalType | null) => void;
  reset: () => void;
}

export const useChecklistStore = create<ChecklistStoreState>()((set) => ({
  modalType: null,
  setModalType: (modalType) => set({ modalType }),
  reset: () => set({ modalType: null }),
}));
