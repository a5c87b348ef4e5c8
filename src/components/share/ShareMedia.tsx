import { useEffect, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { Link, useParams } from 'react-router-dom';
import { SIGNED_DOWNLOAD_PUBLIC_URL_QUERY } from '@/js/queries';
import { useDialog, BlDownload, BlFile, BlLink } from '@/tessera';
import { useCopyLink } from '@/hooks/use-copy-link';
import { mediaKind, type MediaKind } from './media-kind';
import '@/components/files/files.css';

type Loaded = { state: 'loading' } | { state: 'missing' } | { state: 'ready'; address: string; kind: MediaKind };

/** The signed address of a shared file and the kind of its bytes; missing for any failure. */
function useSharedFile(fileId: string | undefined): Loaded {
  const client = useApolloClient();
  const [loaded, setLoaded] = useState<Loaded>({ state: 'loading' });
  useEffect(() => {
    let live = true;
    void (async () => {
      try {
        const { data } = await client.query<{ signedDownloadPublicURL: string | null }>({
          query: SIGNED_DOWNLOAD_PUBLIC_URL_QUERY,
          variables: { file: fileId },
          fetchPolicy: 'no-cache',
        });
        const address = data?.signedDownloadPublicURL;
        if (!address) throw new Error('No address');
        // One byte is enough to learn the type; the player fetches the rest itself.
        const probe = await fetch(address, { headers: { Range: 'bytes=0-0' } });
        if (!probe.ok) throw new Error(`Status ${probe.status}`);
        await probe.body?.cancel();
        if (live) setLoaded({ state: 'ready', address, kind: mediaKind(probe.headers.get('Content-Type')) });
      } catch {
        if (live) setLoaded({ state: 'missing' });
      }
    })();
    return () => {
      live = false;
    };
  }, [client, fileId]);
  return loaded;
}

/** The public page of a shared file: shown while sharing is on, for anyone with the link. */
export default function ShareMedia() {
  const { t } = useTranslation('global');
  const { fileId } = useParams();
  const loaded = useSharedFile(fileId);
  const { showToast } = useDialog();
  const { copyLink } = useCopyLink();

  const download = () => {
    if (loaded.state !== 'ready') return;
    try {
      const link = document.createElement('a');
      link.href = loaded.address;
      link.download = fileId ?? 'file';
      document.body.appendChild(link);
      link.click();
      link.remove();
      showToast({
        variant: 'success',
        title: t('files.downloadStarted', 'Download started'),
        description: t('files.downloadStartedBody', 'File is being downloaded'),
      });
    } catch {
      showToast({
        variant: 'error',
        title: t('files.downloadFailed', 'Download failed'),
        description: t('files.downloadFailedRetry', 'Could not download the file. Please try again.'),
      });
    }
  };
  const copyUrl = () => copyLink(window.location.href);

  return (
    <main className="bl-share-media" data-screen="share-media" data-state={loaded.state}>
      <header className="bl-share-media__header">
        <strong>Brisklane</strong>
        <span className="bl-share-media__actions">
          <button type="button" onClick={() => void copyUrl()}>
            <BlLink size={14} /> {t('files.copyUrl', 'Copy URL')}
          </button>
          {loaded.state !== 'missing' && (
            <button
              type="button"
              className="bl-button"
              disabled={loaded.state !== 'ready'}
              onClick={download}
              data-testid="share-download"
            >
              <BlDownload size={14} /> {t('files.download', 'Download')}
            </button>
          )}
        </span>
      </header>
      <section className="bl-share-media__body">
        {loaded.state === 'loading' && <div className="bl-skeleton" style={{ width: '80%', height: '80%' }} aria-busy="true" />}
        {loaded.state === 'missing' && (
          <div className="bl-share-media__card" data-testid="share-missing">
            <BlFile size={48} />
            <h1>{t('files.notFound', 'File not found')}</h1>
            <p>{t('files.notFoundBody', "This file may have been removed or you don't have access to it.")}</p>
            <Link className="bl-button" to="/signup/user/">
              {t('files.getStarted', 'Get Started with Brisklane')}
            </Link>
          </div>
        )}
        {loaded.state === 'ready' && loaded.kind === 'video' && (
          <video className="bl-share-media__media" src={loaded.address} controls data-testid="shared-video" />
        )}
        {loaded.state === 'ready' && loaded.kind === 'image' && (
          <img className="bl-share-media__media" src={loaded.address} alt="" data-testid="shared-image" />
        )}
        {loaded.state === 'ready' && loaded.kind === 'pdf' && (
          <object className="bl-share-media__pdf" data={loaded.address} type="application/pdf" aria-label="PDF" />
        )}
        {loaded.state === 'ready' && loaded.kind === 'other' && (
          <div className="bl-share-media__card" data-testid="shared-other">
            <BlFile size={48} />
            <h1>{t('files.readyTitle', 'File ready to download')}</h1>
            <p>{t('files.readyBody', 'Click the download button to get your file')}</p>
            <button type="button" className="bl-button" onClick={download}>
              {t('files.downloadFile', 'Download File')}
            </button>
          </div>
        )}
      </section>
    </main>
  );
}
