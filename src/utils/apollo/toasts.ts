import { dispatchToast } from '@/tessera/utils/dispatch-toast';

/** The product's mark shown on the transport's information toasts. */
export const PRODUCT_MARK_ICON = '/favicon.svg';

export function showServiceErrorToast(message: string): void {
  dispatchToast({ variant: 'info', icon: PRODUCT_MARK_ICON, title: '', description: message });
}
