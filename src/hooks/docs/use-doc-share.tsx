import { useCallback, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { WallType } from '@/js/types';
import { useDialog } from '@/tessera';
import { useCopyLink } from '@/hooks/use-copy-link';
import { publicDocUrl } from './doc-links';
import { useDocUpdate } from './use-doc-update';

interface ShareBodyProps {
  doc: WallType;
  onShared(shared: boolean): void;
}

function ShareBody({ doc, onShared }: ShareBodyProps) {
  const { t } = useTranslation('global');
  const { copyLink } = useCopyLink();
  const [shared, setShared] = useState(!!doc.shared);
  return (
    <div className="share-doc-body" style={{ display: 'flex', flexDirection: 'column', gap: 12 }}>
      <label style={{ display: 'flex', justifyContent: 'space-between', alignItems: 'center', gap: 12 }}>
        <span>{t('sharing.public_sharing')}</span>
        <input
          type="checkbox"
          role="switch"
          aria-checked={shared}
          checked={shared}
          onChange={(event) => {
            setShared(event.target.checked);
            onShared(event.target.checked);
          }}
        />
      </label>
      <button
        type="button"
        className="share-doc-copy"
        aria-disabled={!shared}
        style={{ opacity: shared ? 1 : 0.6, cursor: shared ? 'pointer' : 'not-allowed', pointerEvents: shared ? 'auto' : 'none' }}
        onClick={() => void copyLink(publicDocUrl(window.location.origin, doc.id))}
      >
        {t('docs.copylink')}
      </button>
    </div>
  );
}

export function useDocShare(_projectId?: string, _folderId?: string) {
  const { openDialog } = useDialog();
  const { ediDoc } = useDocUpdate();
  const { t } = useTranslation('global');
  const handleDocSharing = useCallback(
    (doc: WallType) => {
      openDialog({
        imageHeader: 'doc',
        title: t('docs.sharepublic'),
        body: <ShareBody doc={doc} onShared={(shared) => void ediDoc({ variables: { wall: doc.id, shared } })} />,
        primaryButton: { text: t('docs.done') },
      });
    },
    [openDialog, ediDoc, t],
  );
  return { handleDocSharing };
}
