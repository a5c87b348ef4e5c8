export { useOnboardingChecklist } from './use-onboarding-checklist';
export * from './checklist';
