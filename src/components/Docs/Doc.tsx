import { Suspense, useCallback, useEffect, useRef } from 'react';
import { useTranslation } from 'react-i18next';
import type { WallType } from '@/js/types';
import { searchEmojiFromEmojibase, useDocUpdate } from '@/hooks/docs';
import { BlocknoteCollab } from '@/components/Editor';
import { EmojiButton } from './EmojiButton';
import { SearchCover } from './SearchCover';

export const DEFAULT_COVER = '/images/collages/Documents.svg';

/** The document page: cover, emoji, title and the shared editor of its room. */
export function Doc({ doc }: { doc: WallType }) {
  const { t } = useTranslation('global');
  const { ediDoc } = useDocUpdate();
  const pendingTitle = useRef<string | null>(null);
  const latest = useRef(doc);
  useEffect(() => {
    latest.current = doc;
  });

  const saveTitle = useCallback(
    async (text: string) => {
      const current = latest.current;
      if (text === (current.title ?? '')) return;
      const emoji = current.emoji ? undefined : await searchEmojiFromEmojibase(text);
      await ediDoc({ variables: { wall: current.id, title: text, ...(emoji && { emoji }) } });
    },
    [ediDoc],
  );

  // A title typed but not yet saved when the page switches documents or closes is saved to the
  // document it was typed for, never to the next one.
  useEffect(() => {
    pendingTitle.current = null;
    const docId = doc.id;
    return () => {
      const pending = pendingTitle.current;
      pendingTitle.current = null;
      if (pending !== null && pending !== (latest.current.title ?? '') && latest.current.id === docId) void saveTitle(pending);
    };
  }, [doc.id, saveTitle]);

  return (
    <div id="full-document" className="doc-page">
      <div className="doc-cover">
        <img src={doc.cover || DEFAULT_COVER} alt="" />
        <SearchCover
          name={(doc.title ?? '').split(/\s+/)[0]}
          update={(cover) => void ediDoc({ variables: { wall: doc.id, cover } })}
        >
          <button type="button" className="doc-cover-update">
            {t('docs.updatecover')}
          </button>
        </SearchCover>
      </div>
      <div className="doc-column">
        <EmojiButton emoji={doc.emoji} size={48} onPick={(emoji) => void ediDoc({ variables: { wall: doc.id, emoji } })} />
        <h1
          id="text-area"
          className="doc-title"
          contentEditable
          suppressContentEditableWarning
          data-placeholder={t('docs.title_placeholder')}
          onInput={(event) => {
            pendingTitle.current = event.currentTarget.textContent ?? '';
          }}
          onBlur={(event) => {
            pendingTitle.current = null;
            void saveTitle(event.currentTarget.textContent ?? '');
          }}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              event.currentTarget.blur();
            }
          }}
        >
          {doc.title ?? ''}
        </h1>
        <Suspense fallback={<div data-skeleton="" style={{ height: 128 }} />}>
          <BlocknoteCollab key={doc.id} id={doc.id} spaceId={doc.project?.id} title={doc.title ?? ''} isFullPage />
        </Suspense>
      </div>
    </div>
  );
}
