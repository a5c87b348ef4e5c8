import { useTranslation } from 'react-i18next';
import { publicFileLink, useFileSharingStore, useFileUpdate } from '@/hooks/files';
import { useCopyLink } from '@/hooks/use-copy-link';
import { useQuery } from '@apollo/client/react';
import { GET_FILE } from '@/js/queries';
import type { File as FileRecord } from '@/js/types';
import { BlFile, Dialog } from '@/tessera';

/** Public sharing of one file: the switch that turns its public page on or off, and its link. */
export function FileSharingDialog() {
  const { t } = useTranslation('global');
  const chosen = useFileSharingStore((state) => state.file);
  const open = useFileSharingStore((state) => state.open);
  const { ediFile } = useFileUpdate();
  const { copyLink } = useCopyLink();
  // Read from the cache so that the switch follows the answer (and a refusal) of each change.
  const { data } = useQuery<{ getFile: FileRecord | null }>(GET_FILE, {
    variables: { file: chosen?.id },
    skip: !chosen,
    fetchPolicy: 'cache-first',
  });
  if (!chosen) return null;
  const file = data?.getFile ?? chosen;
  const link = publicFileLink(window.location.origin, file.id);
  const copy = () => copyLink(link);
  return (
    <Dialog open onOpenChange={(next) => !next && open(null)}>
      <Dialog.Content variant="light" className="bl-share-dialog" data-testid="file-sharing-dialog">
        <div className="bl-share-dialog__header">
          <BlFile size={28} className="bl-muted" />
          <Dialog.Title>{t('files.sharePublic', 'Share publicly')}</Dialog.Title>
        </div>
        <label className="bl-switch-row">
          <span>
            <strong>{t('files.publicSharing', 'Public sharing')}</strong>
            <Dialog.Description>{t('files.publicSharingInfo', 'Anyone with the link can view this file')}</Dialog.Description>
          </span>
          <input
            type="checkbox"
            role="switch"
            data-testid="public-sharing"
            checked={Boolean(file.shared)}
            onChange={(event) => void ediFile({ file: file.id, shared: event.target.checked })}
          />
        </label>
        <div className="bl-share-dialog__link">
          <input readOnly value={link} aria-label={t('files.copyLink', 'Copy Link')} />
          <button type="button" onClick={() => void copy()}>
            {t('files.copyLink', 'Copy Link')}
          </button>
        </div>
        <button type="button" className="bl-button" onClick={() => open(null)}>
          {t('files.done', 'Done')}
        </button>
      </Dialog.Content>
    </Dialog>
  );
}
