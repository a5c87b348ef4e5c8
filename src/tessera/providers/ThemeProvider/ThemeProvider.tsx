import { useCallback, useEffect, useMemo, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
// Inter ships with the build: a self-hosted page asks no outside font service for it.
import '@fontsource-variable/inter';
import '../../themes/theme.css';
import { ToastItem } from '../../components/Toast/Toast';
import { SHOW_TOAST_EVENT } from '../../utils/dispatch-toast';
import type { ToastParams } from '../../utils/toast-types';
import {
  DialogServiceContext,
  TOOLTIP_DELAY_MS,
  TooltipDelayContext,
  type DialogParams,
  type DialogService,
} from './dialog-context';
import { ServiceDialog } from './ServiceDialog';
import { useToasts } from './use-toasts';

export interface ThemeProviderProps {
  children: ReactNode;
}

/**
 * The design system's root: colours come from the document's `data-theme` (theme.css);
 * this adds the page-wide toast column and the one service dialog, and hears toasts
 * raised outside the tree through the "showToast" window event.
 */
export function ThemeProvider({ children }: ThemeProviderProps) {
  const { t } = useTranslation('global');
  const { toasts, showToast, dismiss } = useToasts();
  const [dialog, setDialog] = useState<DialogParams | null>(null);
  const [generation, setGeneration] = useState(0);

  const openDialog = useCallback((params: DialogParams) => {
    setDialog(params);
    setGeneration((g) => g + 1);
  }, []);
  const closeDialog = useCallback(() => setDialog(null), []);

  useEffect(() => {
    const onShowToast = (event: Event) => {
      const params = (event as CustomEvent<ToastParams | undefined>).detail;
      if (params && typeof params === 'object') showToast(params);
    };
    window.addEventListener(SHOW_TOAST_EVENT, onShowToast);
    return () => window.removeEventListener(SHOW_TOAST_EVENT, onShowToast);
  }, [showToast]);

  const service = useMemo<DialogService>(() => ({ openDialog, showToast }), [openDialog, showToast]);
  const closeLabel = t('common.close', 'Close');

  return (
    <TooltipDelayContext.Provider value={TOOLTIP_DELAY_MS}>
      <DialogServiceContext.Provider value={service}>
        {children}
        <ServiceDialog params={dialog} generation={generation} onClose={closeDialog} />
        <div className="ts-toasts" aria-live="polite">
          {toasts.map((toast) => (
            <ToastItem key={toast.id} toast={toast} onDismiss={dismiss} closeLabel={closeLabel} />
          ))}
        </div>
      </DialogServiceContext.Provider>
    </TooltipDelayContext.Provider>
  );
}
