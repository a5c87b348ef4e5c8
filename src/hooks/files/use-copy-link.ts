import { useTranslation } from 'react-i18next';
import { useClipboard, useDialog } from '@/tessera';

/** Copies a link and says in a toast whether it is on the clipboard. */
export function useCopyLink(): (link: string) => Promise<void> {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const { copyToClipboard } = useClipboard();
  return async (link) => {
    const copied = await copyToClipboard(link);
    showToast(
      copied
        ? {
            variant: 'success',
            title: t('files.linkCopied', 'Link copied'),
            description: t('files.linkCopiedBody', 'The link is on your clipboard'),
          }
        : {
            variant: 'error',
            title: t('files.copyFailed', 'Copy failed'),
            description: t('files.copyFailedBody', 'The link could not be copied'),
          },
    );
  };
}
