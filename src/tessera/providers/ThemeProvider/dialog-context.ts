import { createContext, useContext } from 'react';
import type { ReactNode } from 'react';
import type { ToastParams } from '../../utils/toast-types';

export interface DialogButton {
  text: string;
  variant?: 'primary' | 'secondary' | 'danger' | string;
}

export interface DialogParams {
  /** "creation" shows input fields; anything else is a plain confirmation. */
  variant?: 'creation' | string;
  theme?: 'light' | 'dark';
  title: ReactNode;
  body?: ReactNode;
  imageHeader?: string;
  image?: string;
  /** Placeholder of the first field. */
  description?: string;
  /** When set, a second field with this placeholder. */
  secondaryInput?: string;
  initialValue?: string;
  primaryButton: DialogButton & { onClick?(primaryValue: string, secondaryValue: string): void };
  secondaryButton?: DialogButton & { onClick?(): void };
}

export interface DialogService {
  openDialog(params: DialogParams): void;
  showToast(params: ToastParams): void;
}

export const DialogServiceContext = createContext<DialogService | null>(null);

export function useDialog(): DialogService {
  const service = useContext(DialogServiceContext);
  if (!service) throw new Error('useDialog must be used within a ThemeProvider');
  return service;
}

/** Every tooltip in the app waits this long before showing. */
export const TOOLTIP_DELAY_MS = 300;
export const TooltipDelayContext = createContext(TOOLTIP_DELAY_MS);
