import { useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import type { File as FileRecord } from '@/js/types';
import { formatBytes } from '@/js/utils';
import { useFileDownload } from '@/hooks/files';
import { BlFile } from '@/tessera';

const PDF_VIEW = '#statusbar=0&navpanes=0&toolbar=0&view=FitH&messages=0&pagemode=none&scrollbar=0';
const ZOOM = 2.5;

function ZoomablePicture({ file }: { file: FileRecord }) {
  const [zoomed, setZoomed] = useState(false);
  const [origin, setOrigin] = useState('50% 50%');
  const follow = (event: MouseEvent<HTMLImageElement>) => {
    if (!zoomed) return;
    const box = event.currentTarget.getBoundingClientRect();
    setOrigin(`${((event.clientX - box.left) / box.width) * 100}% ${((event.clientY - box.top) / box.height) * 100}%`);
  };
  return (
    <img
      className="bl-viewer__picture"
      src={file.url ?? file.base64 ?? undefined}
      alt={file.name ?? ''}
      decoding="async"
      onClick={() => setZoomed(!zoomed)}
      onMouseMove={follow}
      style={{
        transform: zoomed ? `scale(${ZOOM})` : undefined,
        transformOrigin: origin,
        cursor: zoomed ? 'zoom-out' : 'zoom-in',
      }}
    />
  );
}

/** One file shown by its kind: picture, video, PDF, or a card to download it. */
export function FileView({ file }: { file?: FileRecord | null }) {
  const { t } = useTranslation('global');
  const { downloadFiles } = useFileDownload();
  if (!file) return <div className="bl-skeleton" style={{ width: 256, height: 192 }} aria-busy="true" />;
  const type = file.type ?? '';
  if (type.includes('image')) return <ZoomablePicture file={file} />;
  if (type.includes('video'))
    return <video className="bl-viewer__video" src={file.url ?? undefined} autoPlay loop controls data-testid="viewer-video" />;
  if (type.includes('pdf'))
    return <iframe className="bl-viewer__pdf" title={file.name ?? ''} src={`${file.url ?? ''}${PDF_VIEW}`} />;
  return (
    <div className="bl-viewer__card">
      <BlFile size={48} />
      <strong>{(file.name ?? '').toLowerCase()}</strong>
      <span>{formatBytes(file.size ?? 0)}</span>
      <p>{t('files.noPreview', 'The preview of this file is not supported at the moment, download to see the document')}</p>
      <button type="button" className="bl-button" onClick={() => void downloadFiles([file])}>
        {t('files.downloadFile', 'Download File')}
      </button>
    </div>
  );
}
