import type { ReactNode } from 'react';

export type ToastVariant = 'info' | 'success' | 'warning' | 'error';

export interface ToastAction {
  text: string;
  onClick: () => void;
}

export interface ToastParams {
  variant?: ToastVariant;
  title: ReactNode;
  description?: ReactNode;
  action?: ToastAction;
  /** Milliseconds on screen; `Infinity` keeps the toast until it is closed. */
  duration?: number;
  onClose?: () => void;
  /** Accepted for callers' convenience; toasts only draw the variant dot. */
  icon?: ReactNode;
}

export const DEFAULT_TOAST_DURATION = 5000;
