import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useApolloClient } from '@apollo/client/react';
import type { Message } from '@/js/types';
import { formatBytes } from '@/js/utils';
import { downloadAddress } from '@/hooks/files';
import { useDashboardStore } from '@/components/stores';
import { BlFile } from '@/tessera/icons/file-icons';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';

/** The gallery list a chat's file steps through: that chat's files, where the gallery has one. */
export function galleryCategoryOf(message: Pick<Message, 'privat' | 'project' | 'task'>): string | undefined {
  if (message.privat?.id) return `privat:${message.privat.id}`;
  if (message.task?.id) return `task:${message.task.id}`;
  if (message.project?.id) return `project:${message.project.id}`;
  return undefined;
}

/** The picture to show for a stored file: its own thumbnail, else a signed address of it. */
function useThumbnail(file: NonNullable<Message['file']>, wanted: boolean) {
  const client = useApolloClient();
  const [address, setAddress] = useState<string | null>(null);
  const own = file.base64 ?? null;
  useEffect(() => {
    if (!wanted || own || !file.id) return;
    let current = true;
    void downloadAddress(client, { id: file.id, url: null }).then((url) => current && setAddress(url));
    return () => {
      current = false;
    };
  }, [client, file.id, own, wanted]);
  return own ?? address;
}

/** A file sent into a chat: a thumbnail for pictures and videos, a card for the rest; opens in the gallery. */
export function FileMessage({ message }: { message: Message }) {
  const { t } = useTranslation('global');
  const setGallery = useDashboardStore((state) => state.setGallery);
  const file = message.file;
  const type = file?.type ?? '';
  const visual = type.startsWith('image/') || type.startsWith('video/');
  const thumbnail = useThumbnail(file ?? { id: '' }, visual && !!file);
  if (!file) return <div className="bl-file-card is-removed">{t('chats.file_removed', 'File Removed')}</div>;
  // Previews of uploads still on their way carry a progress; the service's files do not.
  const uploading = typeof file.progress === 'number' && file.progress <= 100;
  const name = file.name || t('chats.file_removed', 'File Removed');
  const open = () => {
    if (uploading)
      dispatchToast({
        variant: 'info',
        title: t('chats.preview_unavailable', 'Preview of {{name}} is not available yet', { name }),
      });
    else setGallery(file.id, galleryCategoryOf(message));
  };
  const progress = uploading ? Math.max(0, Math.min(100, file.progress ?? 0)) : null;
  return (
    <button
      type="button"
      className={`bl-file-message${visual ? ' is-visual' : ''}`}
      data-testid="file-message"
      data-uploading={uploading || undefined}
      title={t('chats.open_file', 'Open file')}
      onClick={open}
    >
      {visual && thumbnail ? (
        type.startsWith('video/') && !file.base64 ? (
          <video className="bl-file-thumbnail" src={thumbnail} muted preload="metadata" />
        ) : (
          <img className="bl-file-thumbnail" src={thumbnail} alt={name} loading="lazy" />
        )
      ) : (
        <span className="bl-file-card">
          <BlFile size={28} />
          <span className="bl-file-card-text">
            <span className="bl-file-name">{name}</span>
            {progress === null && (
              <span className="bl-file-size">{typeof file.size === 'number' ? formatBytes(file.size) : '- Bytes'}</span>
            )}
          </span>
        </span>
      )}
      {progress !== null && (
        <span className="bl-file-progress" role="progressbar" aria-valuenow={progress} aria-valuemin={0} aria-valuemax={100}>
          <span style={{ width: `${progress}%` }} />
        </span>
      )}
    </button>
  );
}
