export { ThemeProvider } from './ThemeProvider';
export type { ThemeProviderProps } from './ThemeProvider';
export { useDialog, TooltipDelayContext, TOOLTIP_DELAY_MS } from './dialog-context';
export type { DialogParams, DialogService, DialogButton } from './dialog-context';
