export { ThemeProvider, useDialog, TooltipDelayContext, TOOLTIP_DELAY_MS } from './providers/ThemeProvider';
export type { DialogParams, DialogService, DialogButton } from './providers/ThemeProvider';
export { dispatchToast, SHOW_TOAST_EVENT } from './utils/dispatch-toast';
export type { ToastParams, ToastVariant, ToastAction } from './utils/toast-types';
export { DEFAULT_TOAST_DURATION } from './utils/toast-types';
export { Dialog, PortalContainerContext, usePortalContainer, WindowPortal } from './components/Dialog';
export { useClipboard } from './hooks/use-clipboard';
export { BRAND_COLORS, SEMANTIC_TOKENS, FONT_FAMILY, token } from './themes/colors';
export type { SemanticToken } from './themes/colors';
