import { useCallback, useEffect, useRef, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { useLocation, useNavigate } from 'react-router-dom';
import { useDashboardStore } from '@/components/stores';
import { useSpaceData } from '@/hooks/spaces/use-space-data';
import { Dialog } from '@/tessera';
import { formatDayMonth } from '@/utils/helpers/locale-format';
import { openSearchHit } from './open-hit';
import { Results } from './Results';
import { BlSearch } from './search-icons';
import { SEARCH_FILTERS, type SearchFilter, type SearchHit } from './search-types';
import './search.css';

const DEBOUNCE_MS = 300;
const REFOCUS_MS = 50;

const toDayInput = (d: Date | null) =>
  d ? `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}` : '';
const fromDayInput = (value: string) => {
  const [y, m, d] = value.split('-').map(Number);
  return value ? new Date(y, m - 1, d) : null;
};

/** A "From" or "To" button that opens a day picker with a clear button. */
function DayButton({ label, value, onChange }: { label: string; value: Date | null; onChange(d: Date | null): void }) {
  const { t, i18n } = useTranslation('global');
  const [open, setOpen] = useState(false);
  const shown = value ? formatDayMonth(value, i18n.language) : label;
  return (
    <span className="bl-search-popover-anchor">
      <button type="button" className="bl-search-chip" data-active={value ? 'true' : 'false'} onClick={() => setOpen(!open)}>
        {shown}
      </button>
      {open && (
        <span className="bl-search-popover">
          <input
            type="date"
            aria-label={label}
            value={toDayInput(value)}
            onChange={(e) => {
              onChange(fromDayInput(e.target.value));
              setOpen(false);
            }}
          />
          <button
            type="button"
            onClick={() => {
              onChange(null);
              setOpen(false);
            }}
          >
            {t('global_search.clear-date', 'Clear')}
          </button>
        </span>
      )}
    </span>
  );
}

/** The team-wide search dialog: typed text, kind chips, a date range and a space. */
export default function Search() {
  const { t } = useTranslation('global');
  const setModal = useDashboardStore((s) => s.setModal);
  const setGallery = useDashboardStore((s) => s.setGallery);
  const client = useApolloClient();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const { spaces } = useSpaceData();

  const [text, setText] = useState('');
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<SearchFilter>('All');
  const [startdate, setStartdate] = useState<Date | null>(null);
  const [enddate, setEnddate] = useState<Date | null>(null);
  const [space, setSpace] = useState<string | null>(null);
  const [spacesOpen, setSpacesOpen] = useState(false);
  const pending = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const input = useRef<HTMLInputElement>(null);

  const close = useCallback(() => setModal(null), [setModal]);
  useEffect(() => {
    input.current?.focus();
    // The dialog's own opening moves focus once more; take it back.
    const again = setTimeout(() => input.current?.focus(), REFOCUS_MS);
    return () => {
      clearTimeout(again);
      clearTimeout(pending.current);
    };
  }, []);

  const type = (value: string) => {
    setText(value);
    clearTimeout(pending.current);
    pending.current = setTimeout(() => setQuery(value.trim()), DEBOUNCE_MS);
  };
  const clearText = () => {
    clearTimeout(pending.current);
    setText('');
    setQuery('');
    input.current?.focus();
  };
  const clearFilters = () => {
    setStartdate(null);
    setEnddate(null);
    setSpace(null);
    setFilter('All');
  };
  const open = (hit: SearchHit) => {
    void openSearchHit(hit, { client, navigate, pathname, openGallery: (id) => setGallery(id) });
    close();
  };
  const chosenSpace = spaces.find((s) => s.id === space);

  return (
    <Dialog open onOpenChange={(o) => !o && close()}>
      <Dialog.Content variant="light" enableClose={false} className="bl-search-dialog" data-testid="search-dialog">
        <Dialog.Title className="bl-visually-hidden">{t('global_search.title', 'Search')}</Dialog.Title>
        <div className="bl-search-field">
          <BlSearch size={18} />
          <input
            ref={input}
            value={text}
            placeholder={t('global_search.placeholder', 'Search across your work with AI')}
            aria-label={t('global_search.title', 'Search')}
            onChange={(e) => type(e.target.value)}
          />
          {text ? (
            <button
              type="button"
              className="bl-search-clear"
              aria-label={t('global_search.clear-text', 'Clear search')}
              onClick={clearText}
            >
              ×
            </button>
          ) : (
            <kbd>esc</kbd>
          )}
        </div>
        <div className="bl-search-filters">
          {SEARCH_FILTERS.map((f) => (
            <button
              key={f.value}
              type="button"
              className="bl-search-chip"
              data-active={filter === f.value ? 'true' : 'false'}
              aria-pressed={filter === f.value}
              onClick={() => setFilter(f.value)}
            >
              {t(f.labelKey, f.fallback)}
            </button>
          ))}
          <span className="bl-search-divider" />
          <DayButton label={t('global_search.date-from', 'From')} value={startdate} onChange={setStartdate} />
          <DayButton label={t('global_search.date-to', 'To')} value={enddate} onChange={setEnddate} />
          <span className="bl-search-popover-anchor">
            <button
              type="button"
              className="bl-search-chip bl-search-space"
              data-active={space ? 'true' : 'false'}
              onClick={() => setSpacesOpen(!spacesOpen)}
            >
              {chosenSpace ? (
                <>
                  <span className="bl-search-avatar" style={{ background: chosenSpace.color ?? undefined }}>
                    {(chosenSpace.name ?? '').charAt(0).toUpperCase()}
                  </span>
                  <span className="bl-search-space__name">{chosenSpace.name}</span>
                </>
              ) : (
                t('global_search.project', 'Project')
              )}
            </button>
            {spacesOpen && (
              <span className="bl-search-popover bl-search-popover--list" role="listbox">
                <button type="button" role="option" aria-selected={!space} onClick={() => (setSpace(null), setSpacesOpen(false))}>
                  {t('global_search.any-space', 'Any space')}
                </button>
                {spaces.map((s) => (
                  <button
                    key={s.id}
                    type="button"
                    role="option"
                    aria-selected={space === s.id}
                    onClick={() => (setSpace(s.id), setSpacesOpen(false))}
                  >
                    {s.name}
                  </button>
                ))}
              </span>
            )}
          </span>
          {(startdate || enddate || space) && (
            <button type="button" className="bl-search-chip bl-search-reset" onClick={clearFilters}>
              {t('global_search.clear', 'Clear')}
            </button>
          )}
        </div>
        <Results
          search={query}
          rawSearch={text}
          filter={filter}
          startdate={startdate}
          enddate={enddate}
          space={space}
          onOpen={open}
        />
      </Dialog.Content>
    </Dialog>
  );
}
