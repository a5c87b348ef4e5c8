import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useQuery } from '@apollo/client/react';
import { GET_TEAM_DATA } from '@/js/queries';

export interface ShareHeaderProps {
  doc?: string;
  file?: string;
  onDownload?: () => void;
  onCopyLink(): void;
  isDownloading?: boolean;
  hideDownload?: boolean;
}

/** The bar of a public page: whose page it is, and what a visitor can do with it. */
export function ShareHeader({ doc, file, onDownload, onCopyLink, isDownloading, hideDownload }: ShareHeaderProps) {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { data, loading } = useQuery<{ getTeamData: { logo?: string | null; name?: string | null } | null }>(GET_TEAM_DATA, {
    variables: doc ? { doc } : { file },
    skip: !doc && !file,
  });
  const team = data?.getTeamData;
  return (
    <header className="share-header">
      <div className="share-header-team">
        {loading ? (
          <span data-skeleton="" style={{ width: 100, height: 28 }} />
        ) : (
          <img src={team?.logo || '/images/logos/Logo.svg'} alt="" style={{ height: 28, maxWidth: 160, objectFit: 'contain' }} />
        )}
        {team?.name && (
          <>
            <span className="share-header-divider" />
            <span>{team.name}</span>
          </>
        )}
      </div>
      <div className="share-header-actions">
        {!hideDownload && (
          <button type="button" disabled={isDownloading} onClick={onDownload}>
            {isDownloading ? t('sharing.downloading') : t('sharing.download')}
          </button>
        )}
        <button type="button" onClick={onCopyLink}>
          {t('sharing.copy_url')}
        </button>
        <button type="button" className="share-header-primary" onClick={() => navigate('/signup/user/')}>
          {t('sharing.get_started_now')}
        </button>
      </div>
    </header>
  );
}
