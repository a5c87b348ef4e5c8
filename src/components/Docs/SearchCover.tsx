import { useEffect, useRef, useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { PICS_QUERY } from '@/js/queries';

interface Pic {
  img: string;
  name?: string | null;
}

export interface SearchCoverProps {
  name?: string;
  update(img: string): void;
  children: ReactNode;
  /** The panel's heading and the search field's placeholder; a document's by default. */
  title?: string;
  placeholder?: string;
}

/** Wraps a control that opens a search of cover pictures; a picked picture goes to `update`. */
export function SearchCover({ name, update, children, title, placeholder }: SearchCoverProps) {
  const { t } = useTranslation('global');
  const [open, setOpen] = useState(false);
  const [text, setText] = useState('');
  const panel = useRef<HTMLDivElement>(null);
  const query = text || name || '';
  const { data } = useQuery<{ suggestPics: Pic[] | null }>(PICS_QUERY, {
    variables: { name: query, value: 9 },
    skip: !open || !query,
  });
  useEffect(() => {
    if (!open) return;
    const onDown = (event: MouseEvent) => {
      if (panel.current && !panel.current.contains(event.target as Node)) {
        setOpen(false);
        setText('');
      }
    };
    document.addEventListener('mousedown', onDown);
    return () => document.removeEventListener('mousedown', onDown);
  }, [open]);
  return (
    <>
      <span onClick={() => setOpen(!open)}>{children}</span>
      {open && (
        <div ref={panel} className="doc-cover-search" role="dialog" aria-label={title ?? t('docs.selectcover')}>
          <h3>{title ?? t('docs.selectcover')}</h3>
          <input
            autoFocus
            value={text || name || ''}
            placeholder={placeholder ?? t('docs.searchcover')}
            onChange={(event) => setText(event.target.value)}
          />
          <div className="doc-cover-grid">
            {(data?.suggestPics ?? []).map((pic) => (
              <button
                key={pic.img}
                type="button"
                onClick={() => {
                  update(pic.img);
                  setOpen(false);
                }}
              >
                <img src={pic.img} alt={pic.name ?? ''} />
              </button>
            ))}
          </div>
        </div>
      )}
    </>
  );
}
