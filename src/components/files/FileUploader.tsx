import { useState, type ChangeEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useLocation } from 'react-router-dom';
import { isInProgress, takeStoryMark, UPLOAD_INPUT_ID, useFileUploader, useUploadEntries, type PickedFile } from '@/hooks/files';
import { useParams } from '@/hooks/use-params-wrapper';
import { BlChevronDown, BlClose } from '@/tessera';
import { FileIcon } from './FileIcon';
import { ProgressRing } from './ProgressRing';
import './files.css';

/** The folder a files-screen address names: `/<space>/files/<folder>`. */
function routeFolder(pathname: string, category?: string, id?: string): string | null {
  return category === 'files' && id && !pathname.startsWith('/chats') ? id : null;
}

/**
 * The upload widget: owns the page's multi-file input, runs the uploads it is given, and lists
 * them with their progress until each is saved. Failed uploads stay listed until closed.
 */
export function FileUploader() {
  const { t } = useTranslation('global');
  const { pathname } = useLocation();
  const { project, category, id } = useParams();
  const { uploadFiles } = useFileUploader();
  const entries = useUploadEntries((state) => state.entries);
  const dispatch = useUploadEntries((state) => state.dispatch);
  const [collapsed, setCollapsed] = useState(false);

  const onChange = (event: ChangeEvent<HTMLInputElement>) => {
    const input = event.currentTarget;
    const files = Array.from(input.files ?? []).map((file) =>
      takeStoryMark(file) ? Object.assign(file, { isStory: true }) : file,
    ) as PickedFile[];
    // Cleared so that picking the same file again fires another change.
    input.value = '';
    if (files.length > 0) void uploadFiles(files, { spaceId: project ?? null, folderId: routeFolder(pathname, category, id) });
  };

  const busy = entries.some(isInProgress);
  return (
    <>
      <input id={UPLOAD_INPUT_ID} type="file" multiple hidden onChange={onChange} data-testid="upload-input" />
      {entries.length > 0 && (
        <section className="bl-uploader" data-testid="file-uploader" aria-label={t('files.manager', 'File Manager')}>
          <header className="bl-uploader__header">
            <span>{t('files.manager', 'File Manager')}</span>
            <button
              type="button"
              aria-label={collapsed ? t('files.expand', 'Expand') : t('files.collapse', 'Collapse')}
              aria-expanded={!collapsed}
              onClick={() => setCollapsed(!collapsed)}
              style={{ transform: collapsed ? 'rotate(180deg)' : undefined }}
            >
              <BlChevronDown size={16} />
            </button>
            <button
              type="button"
              aria-label={t('common.close', 'Close')}
              aria-disabled={busy}
              data-testid="uploader-close"
              onClick={() => dispatch({ kind: 'closed' })}
            >
              <BlClose size={16} />
            </button>
          </header>
          {!collapsed && (
            <ul className="bl-uploader__list">
              {entries.map((entry) => {
                const running = isInProgress(entry);
                return (
                  <li
                    key={entry.code}
                    className="bl-uploader__entry"
                    data-testid="upload-entry"
                    data-progress={Math.floor(entry.progress)}
                    data-failed={entry.failed || undefined}
                    data-dim={entry.progress < 100 || undefined}
                  >
                    <FileIcon type={entry.type} size={18} />
                    <span className="bl-uploader__name">{entry.name}</span>
                    {entry.failed ? (
                      <span className="bl-uploader__failed">{t('files.uploadFailed', 'Failed')}</span>
                    ) : (
                      running && (
                        <span className="bl-uploader__status">
                          <ProgressRing percent={entry.progress} />
                          <button
                            type="button"
                            className="bl-uploader__cancel"
                            aria-label={t('general.cancel', 'Cancel')}
                            onClick={() => dispatch({ kind: 'dismissed', code: entry.code })}
                          >
                            <BlClose size={14} />
                          </button>
                        </span>
                      )
                    )}
                  </li>
                );
              })}
            </ul>
          )}
        </section>
      )}
    </>
  );
}
