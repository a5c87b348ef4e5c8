/**
 * Toasts from code that runs outside the React tree (the GraphQL transport, service
 * helpers): `dispatchToast(params)` raises the window event "showToast"; the mounted
 * `ThemeProvider` listens for it and shows the toast exactly as `useDialog().showToast`.
 *
 *   import { dispatchToast } from '@/tessera/utils/dispatch-toast';
 *   dispatchToast({ variant: 'error', title: 'Could not save' });
 *
 * With no provider mounted the event is simply not heard.
 */
import type { ToastParams } from './toast-types';

export type { ToastParams, ToastVariant, ToastAction } from './toast-types';

export const SHOW_TOAST_EVENT = 'showToast';

export function dispatchToast(params: ToastParams): void {
  if (typeof window === 'undefined') return;
  window.dispatchEvent(new CustomEvent<ToastParams>(SHOW_TOAST_EVENT, { detail: params }));
}
