import { useTranslation } from 'react-i18next';
import { MenuItem } from '@/components/Dashboard/Layout/Menu';
import { EmbedType, useDocCreate, type EmbedKind } from '@/hooks/docs';

const EMBEDS: [EmbedKind, string][] = [
  [EmbedType.Doc, ' Google Doc'],
  [EmbedType.Sheet, ' Google Sheet'],
  [EmbedType.Slide, ' Google Slide'],
  [EmbedType.Url, ' Url'],
];

/** What can be created on the documents screen: a document, a folder, or a linked page. */
export function DocsMenuContent({
  onCreate,
  onNewFolder,
  onDone,
}: {
  onCreate(): void;
  onNewFolder?: () => void;
  onDone(): void;
}) {
  const { t } = useTranslation('global');
  const { handleEmbeded } = useDocCreate();
  const run = (action: () => void) => () => {
    onDone();
    action();
  };
  return (
    <>
      <MenuItem onSelect={run(onCreate)}>{t('docs.createnew')}</MenuItem>
      {onNewFolder && <MenuItem onSelect={run(onNewFolder)}>{t('docs.createnewfolder')}</MenuItem>}
      {EMBEDS.map(([kind, label]) => (
        <MenuItem key={kind} onSelect={run(() => handleEmbeded(kind))}>
          {t('docs.embed')}
          {label}
        </MenuItem>
      ))}
    </>
  );
}
