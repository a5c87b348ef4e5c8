import { create } from 'zustand';

export interface OnboardingAnswers {
  role: string;
  teamSize: string;
  workType: string[];
  currentTools: string[];
  interestedFeatures: string[];
}

export const INITIAL_ONBOARDING_ANSWERS: OnboardingAnswers = {
  role: '',
  teamSize: '',
  workType: [],
  currentTools: [],
  interestedFeatures: [],
};

export interface OnboardingStoreState {
  answers: OnboardingAnswers;
  setAnswers: (answers: Partial<OnboardingAnswers>) => void;
  reset: () => void;
}

export const useOnboardingStore = create<OnboardingStoreState>()((set) => ({
  answers: INITIAL_ONBOARDING_ANSWERS,
  setAnswers: (answers) => set((state) => ({ answers: { ...state.answers, ...answers } })),
  reset: () => set({ answers: INITIAL_ONBOARDING_ANSWERS }),
}));
