import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useClipboard, useDialog } from '@/tessera';

/** Copies an address (or a block's text) and says how it went, in the clipboard toasts of the design system. */
export function useCopyLink() {
  const { copyToClipboard } = useClipboard();
  const { showToast } = useDialog();
  const { t } = useTranslation('global');
  const copyLink = useCallback(
    async (text: string, what: 'link' | 'text' = 'link') => {
      if (typeof navigator === 'undefined' || (!navigator.clipboard && !document.queryCommandSupported?.('copy'))) {
        showToast({ variant: 'error', title: t('docs.clipboard_error'), description: t('docs.clipboard_unavailable') });
        return false;
      }
      const copied = await copyToClipboard(text);
      const [done, failed] =
        what === 'link' ? ['docs.link_copied', 'docs.copy_link_failed'] : ['docs.text_copied', 'docs.copy_text_failed'];
      if (copied) showToast({ variant: 'success', title: t(done), description: t('docs.copied_description') });
      else showToast({ variant: 'error', title: t(failed), description: t('docs.copy_failed_description') });
      return copied;
    },
    [copyToClipboard, showToast, t],
  );
  return { copyLink };
}
