import { useEffect, useRef } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_SEARCH } from '@/js/queries';
import { BlChat } from '@/tessera';
import { formatDayMonth } from '@/utils/helpers/locale-format';
import { getGoogleDocIcon } from '@/hooks/docs/doc-links';
import { replaceBold } from './replace-bold';
import { BlCheckCircle, BlDocument, BlFolder, BlLink, BlSearch, BlSheet, BlSlides } from './search-icons';
import { searchVariables, type SearchFilter, type SearchHit } from './search-types';

export interface ResultsProps {
  search: string;
  rawSearch: string;
  filter: SearchFilter;
  startdate: Date | null;
  enddate: Date | null;
  space: string | null;
  onOpen(hit: SearchHit): void;
  /** Told the number of hits whenever a non-empty answer arrives. */
  onHits?(query: string, count: number): void;
}

function Bold({ text, search }: { text: string; search: string }) {
  return <>{replaceBold(text, search).map((s, i) => (s.bold ? <b key={i}>{s.text}</b> : <span key={i}>{s.text}</span>))}</>;
}

function HitIcon({ hit }: { hit: SearchHit }) {
  switch (hit.type) {
    case 'Workspace': {
      const google = getGoogleDocIcon(hit.description);
      if (google === 'document') return <BlDocument className="bl-search-icon" data-tone="blue" />;
      if (google === 'spreadsheet') return <BlSheet className="bl-search-icon" data-tone="green" />;
      if (google === 'presentation') return <BlSlides className="bl-search-icon" data-tone="yellow" />;
      if (hit.description?.startsWith('https://')) return <BlLink className="bl-search-icon" data-tone="grey" />;
      return <BlDocument className="bl-search-icon" data-tone="purple" />;
    }
    case 'File':
      return <BlFolder className="bl-search-icon" data-tone="green" />;
    case 'Task':
      return <BlCheckCircle className="bl-search-icon" data-tone="blue" />;
    case 'Message':
      return <BlChat className="bl-search-icon" data-tone="yellow" />;
    default:
      return hit.logo ? (
        <img className="bl-search-avatar" src={hit.logo} alt="" />
      ) : (
        <span className="bl-search-avatar">{(hit.title ?? '').charAt(0).toUpperCase()}</span>
      );
  }
}

/** The hits of the debounced query, or what to show instead: a welcome, skeletons or "nothing". */
export function Results({ search, rawSearch, filter, startdate, enddate, space, onOpen, onHits }: ResultsProps) {
  const { t, i18n } = useTranslation('global');
  const { data, loading, error } = useQuery<{ getSearch: SearchHit[] | null }>(GET_SEARCH, {
    variables: searchVariables(search, { filter, startdate, enddate, space }),
    skip: !search,
    fetchPolicy: 'network-only',
  });
  const hits = search && !error ? (data?.getSearch ?? []) : [];
  const reported = useRef<unknown>(null);
  useEffect(() => {
    if (!data?.getSearch?.length || reported.current === data) return;
    reported.current = data;
    onHits?.(search, data.getSearch.length);
  }, [data, search, onHits]);

  const where = (messageType: string | null) => {
    switch (messageType) {
      case 'task_comment':
        return t('global_search.where-task', 'Task');
      case 'meeting':
        return t('global_search.where-meeting', 'Meeting');
      case 'space':
        return t('global_search.where-space', 'Space');
      case 'chat':
        return t('global_search.where-private', 'Private');
      case 'ai':
        return 'AI';
      default:
        return t('global_search.where-chat', 'Chat');
    }
  };
  const badge = (type: string | null) => {
    switch (type) {
      case 'Task':
        return t('global_search.kind-task', 'Task');
      case 'Workspace':
        return t('global_search.kind-doc', 'Doc');
      case 'File':
        return t('global_search.kind-file', 'file');
      case 'Message':
        return t('global_search.kind-message', 'Message');
      default:
        return type ?? '';
    }
  };
  const shortDate = (iso: string | null) => formatDayMonth(iso, i18n.language, 'US');

  if (!rawSearch) {
    return (
      <div className="bl-search-state" data-testid="search-initial">
        <BlSearch size={32} />
        <p className="bl-search-state__title">{t('global_search.initialmessage', 'Find anything in Brisklane — instantly')}</p>
        <p>{t('global_search.description', 'Search across your workspace to find tasks, docs, files, and messages')}</p>
      </div>
    );
  }
  if (hits.length === 0 && (loading || (!data && !error))) {
    return (
      <div className="bl-search-skeletons" aria-busy="true">
        {Array.from({ length: 5 }, (_, i) => (
          <div key={i} className="bl-search-skeleton" />
        ))}
      </div>
    );
  }
  if (hits.length === 0) {
    return (
      <div className="bl-search-state" data-testid="search-empty">
        <p className="bl-search-state__title">{t('global_search.empty', 'No results found for the search in Brisklane')}</p>
        <p>
          {t('global_search.no-results', {
            query: rawSearch,
            defaultValue: 'No results found for "{{query}}". Try different keywords or adjust your filters.',
          })}
        </p>
      </div>
    );
  }
  return (
    <div className="bl-search-results">
      <p className="bl-search-results__count">{t('global_search.results-count', { count: hits.length })}</p>
      <ul>
        {hits.map((hit) => (
          <li key={`${hit.type}:${hit.id}`}>
            <button type="button" className="bl-search-row" data-kind={hit.type ?? ''} onClick={() => onOpen(hit)}>
              <HitIcon hit={hit} />
              <span className="bl-search-row__text">
                <span className="bl-search-row__title">
                  {hit.emoji ? `${hit.emoji} ` : ''}
                  <Bold text={hit.title ?? ''} search={rawSearch} />
                </span>
                {hit.type === 'Message' ? (
                  <span className="bl-search-row__sub">{where(hit.messageType)}</span>
                ) : (
                  hit.description?.trim() && (
                    <span className="bl-search-row__sub">
                      <Bold text={hit.description} search={rawSearch} />
                    </span>
                  )
                )}
              </span>
              <span className="bl-search-row__meta">
                <span className="bl-search-badge" data-kind={hit.type ?? ''}>
                  {badge(hit.type)}
                </span>
                <span>{shortDate(hit.createdAt)}</span>
              </span>
            </button>
          </li>
        ))}
      </ul>
    </div>
  );
}
