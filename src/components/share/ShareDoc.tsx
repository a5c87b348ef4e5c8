import { Component, Suspense, useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate, useParams } from 'react-router-dom';
import { useQuery } from '@apollo/client/react';
import { GET_WALL_PUBLIC } from '@/js/queries';
import { DEFAULT_DOC_EMOJI } from '@/hooks/docs/emoji-search';
import { useCopyLink } from '@/hooks/use-copy-link';
import { usePublicDocContent } from '@/hooks/docs/use-public-doc-content';
import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';
import { ShareHeader } from './ShareHeader';
import './share.css';

const DocContent = lazyWithRetry(() => import('./DocContent'));

interface PublicDoc {
  title?: string | null;
  cover?: string | null;
  emoji?: string | null;
  shared?: boolean | null;
  description?: string | null;
}

/** Content the editor kit cannot read must not take the page down with it. */
class ContentBoundary extends Component<{ fallback: ReactNode; children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };
  static getDerivedStateFromError() {
    return { failed: true };
  }
  override render() {
    return this.state.failed ? this.props.fallback : this.props.children;
  }
}

function Notice({ title, text }: { title: string; text: string }) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  return (
    <div className="share-notice" role="status">
      <div style={{ fontSize: 48 }}>{DEFAULT_DOC_EMOJI}</div>
      <h2>{title}</h2>
      <p>{text}</p>
      <button type="button" className="share-header-primary" onClick={() => navigate('/signup/user/')}>
        {t('sharing.get_started')}
      </button>
    </div>
  );
}

/** The public, read-only page of a shared document; no sign-in. */
export function ShareDoc() {
  const { t } = useTranslation('global');
  const { docId = '' } = useParams();
  const { copyLink } = useCopyLink();
  const { data, loading, error } = useQuery<{ getWorkspace: PublicDoc | null }>(GET_WALL_PUBLIC, {
    variables: { workspace: docId },
    fetchPolicy: 'network-only',
  });
  const doc = data?.getWorkspace;
  const address = doc?.description?.trim() ?? '';
  const linked = address.startsWith('https://');
  const content = usePublicDocContent(doc?.description, !!doc?.shared && !linked);
  const body = useMemo(() => {
    if (loading) return <div data-skeleton="" style={{ height: '80%', minHeight: 320 }} />;
    if (error || !doc) return <Notice title={t('sharing.not_found')} text={t('sharing.not_found_text')} />;
    if (!doc.shared) return <Notice title={t('sharing.private')} text={t('sharing.private_text')} />;
    if (linked) {
      return (
        <div className="share-linked">
          <div style={{ maxWidth: 816, margin: '0 auto' }}>
            {doc.emoji && <span style={{ fontSize: 32 }}>{doc.emoji}</span>}
            {doc.title && <h1>{doc.title}</h1>}
          </div>
          <iframe
            title="Embedded content"
            src={address}
            allow="accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture"
            allowFullScreen
            style={{ border: 0, width: '100%', flex: 1 }}
          />
        </div>
      );
    }
    if (!content.ready) return <div data-skeleton="" style={{ height: '80%', minHeight: 320 }} />;
    const plain = <DocContentFallback doc={doc} />;
    return (
      <ContentBoundary fallback={plain}>
        <Suspense fallback={<div data-skeleton="" style={{ height: 320 }} />}>
          <DocContent description={content.description} emoji={doc.emoji} title={doc.title} cover={doc.cover} />
        </Suspense>
      </ContentBoundary>
    );
  }, [loading, error, doc, linked, address, content, t]);

  return (
    <div className="share-page" data-screen="share-doc">
      <ShareHeader doc={docId} hideDownload onCopyLink={() => void copyLink(window.location.href)} />
      <main className="share-main">{body}</main>
    </div>
  );
}

function DocContentFallback({ doc }: { doc: PublicDoc }) {
  return (
    <article style={{ maxWidth: 708, margin: '0 auto', padding: '16px 24px' }}>
      <div style={{ fontSize: 48 }}>{doc.emoji || DEFAULT_DOC_EMOJI}</div>
      {doc.title && <h1>{doc.title}</h1>}
    </article>
  );
}
