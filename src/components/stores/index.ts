export { useDashboardStore } from './useDashboardStore';
export type { DashboardModal, DashboardGallery, ModalType, SlidebarKind } from './useDashboardStore';
export { SLIDEBAR_MIN_WIDTH, SLIDEBAR_MAX_WIDTH, SLIDEBAR_DEFAULT_WIDTH } from './slidebar-width';
export { useChatStore } from './useChatStore';
export { useChecklistStore } from './useChecklistStore';
export type { ChecklistModalType } from './useChecklistStore';
export { useOnboardingStore } from './useOnboardingStore';
export { useCollapsedColumnsStore, PERSONAL_SPACE_KEY } from './useCollapsedColumnsStore';
export { useTaskBoardStore } from './useTaskBoardStore';
