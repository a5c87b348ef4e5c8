import { useEffect, useMemo, useState, type MouseEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { useFileDataFiles } from '@/hooks/files';
import { useUsers } from '@/hooks/users';
import { BlChevronLeft, BlChevronRight, BlClose } from '@/tessera';
import { FileMenu } from '@/components/Dashboard/Mainscreen/Files/FileMenu';
import { galleryScope, stepIndex } from './gallery-steps';
import { FileView } from './FileView';
import { formatRelativeTime } from '@/utils/helpers/locale-format';

// A click on these is the user's business with the content, not a request to close.
const INTERACTIVE = 'button, a, img, video, audio, iframe, object, [data-interactive]';

/** The full-window viewer of the dashboard store's gallery selection, with stepping through its list. */
export function Gallery() {
  const { t, i18n } = useTranslation('global');
  const gallery = useDashboardStore((state) => state.gallery);
  const setGallery = useDashboardStore((state) => state.setGallery);
  const { resolveUser } = useUsers();
  // The picture first; the header and the list around it from the next frame on.
  const [painted, setPainted] = useState(false);
  useEffect(() => {
    const frame = requestAnimationFrame(() => setPainted(true));
    return () => cancelAnimationFrame(frame);
  }, []);
  const scope = useMemo(() => galleryScope(gallery?.category), [gallery?.category]);
  const { files, file: fetched } = useFileDataFiles({
    projectId: scope?.project,
    folderId: scope?.folder,
    taskId: scope?.task,
    privatId: scope?.privat,
    fileId: gallery?.fileId,
    forceFile: !scope,
    skipFiles: !scope || !painted,
  });
  const list = useMemo(() => (scope ? files : []), [scope, files]);
  const index = list.findIndex((entry) => entry.id === gallery?.fileId);
  const shown = (index >= 0 ? list[index] : undefined) ?? fetched ?? (gallery?.fileId ? undefined : list[0]);
  const close = () => setGallery();
  const step = (direction: 1 | -1) => {
    const next = list[stepIndex(index, list.length, direction)];
    if (next && next.id !== gallery?.fileId) setGallery(next.id, gallery?.category);
  };

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setGallery();
      else if (event.key === 'ArrowLeft' || event.key === 'ArrowRight') {
        const next = list[stepIndex(index, list.length, event.key === 'ArrowRight' ? 1 : -1)];
        if (next && next.id !== gallery?.fileId) setGallery(next.id, gallery?.category);
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [gallery, index, list, setGallery]);

  const onBackdrop = (event: MouseEvent<HTMLDivElement>) => {
    if (!(event.target as Element).closest(INTERACTIVE)) close();
  };
  const author = shown ? resolveUser(shown.author) : undefined;
  const authorName = [author?.firstname, author?.lastname].filter(Boolean).join(' ');
  const stepping = list.length > 1;

  return (
    <div className="bl-gallery" role="dialog" aria-modal="true" data-testid="gallery" onClick={onBackdrop}>
      {painted ? (
        <header className="bl-gallery__header">
          <div className="bl-gallery__author">
            {author?.profileImg ? (
              <img className="bl-avatar" src={author.profileImg} alt="" />
            ) : (
              <span className="bl-avatar">{(author?.firstname ?? 'U').charAt(0).toUpperCase()}</span>
            )}
            <span>{authorName}</span>
            <span className="bl-muted">{formatRelativeTime(shown?.createdAt, i18n.language)}</span>
          </div>
          <div className="bl-gallery__title">
            {stepping && index >= 0 && (
              <span className="bl-muted">
                {index + 1}
                {t('files.of', ' of ')}
                {list.length}
              </span>
            )}
            <span id={shown ? `text-gallery-${shown.id}` : undefined} className="bl-gallery__name">
              {shown?.name}
            </span>
          </div>
          <div className="bl-gallery__actions">
            {shown && <FileMenu file={shown} variant="gallery" tag={`text-gallery-${shown.id}`} />}
            <button type="button" aria-label={t('common.close', 'Close')} onClick={close}>
              <BlClose size={18} />
            </button>
          </div>
        </header>
      ) : (
        <header className="bl-gallery__header" aria-busy="true" />
      )}
      <div className="bl-gallery__content">
        {stepping && (
          <button
            type="button"
            className="bl-gallery__zone bl-gallery__zone--left"
            aria-label={t('files.previous', 'Previous')}
            onClick={() => step(-1)}
          >
            <BlChevronLeft size={28} />
          </button>
        )}
        <FileView file={shown} />
        {stepping && (
          <button
            type="button"
            className="bl-gallery__zone bl-gallery__zone--right"
            aria-label={t('files.next', 'Next')}
            onClick={() => step(1)}
          >
            <BlChevronRight size={28} />
          </button>
        )}
      </div>
    </div>
  );
}
