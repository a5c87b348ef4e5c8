import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useMutation } from '@apollo/client/react';
import { SET_WORKSPACE } from '@/js/queries';
import type { WallType } from '@/js/types';
import { useDialog } from '@/tessera';
import { updateDocCache } from '@/utils/cache-utils';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useParams } from '@/hooks/use-params-wrapper';
import { provisionalDoc, type NewDoc } from './doc-cache';
import { docPath } from './doc-links';

/** The kinds of linked document offered at creation. */
export const EmbedType = { Doc: 'doc', Sheet: 'sheet', Slide: 'slide', Url: 'url' } as const;
export type EmbedKind = (typeof EmbedType)[keyof typeof EmbedType];

const EXAMPLE_ADDRESS: Record<EmbedKind, string> = {
  doc: 'https://docs.google.com/document/d/...',
  sheet: 'https://docs.google.com/spreadsheets/d/...',
  slide: 'https://docs.google.com/presentation/d/...',
  url: 'https://...',
};

export function useDocCreate() {
  const navigate = useNavigate();
  const { project } = useParams();
  const { openDialog, showToast } = useDialog();
  const { t } = useTranslation('global');
  const [mutate] = useMutation<{ setWorkspace: WallType | null }>(SET_WORKSPACE);

  /** Creates a document; the page opens on the provisional answer, before the service replies. */
  const setWorkspace = useCallback(
    (options: { variables: NewDoc }) =>
      settleMutation(
        mutate({
          variables: options.variables,
          optimisticResponse: { setWorkspace: provisionalDoc(options.variables) },
          update: (cache, { data }) => {
            const doc = data?.setWorkspace;
            if (!doc) return;
            updateDocCache(cache, { ...doc });
            navigate(docPath(doc.project?.id ?? options.variables.project, doc.folder?.id, doc.id));
          },
        }),
        'Creating the document failed:',
      ),
    [mutate, navigate],
  );

  const handleEmbeded = useCallback(
    (type?: EmbedKind) => {
      openDialog({
        variant: 'creation',
        imageHeader: 'link',
        title: `${t('docs.embed')} ${type ?? ''}`.trim(),
        description: t('docs.title_placeholder'),
        secondaryInput: EXAMPLE_ADDRESS[type ?? 'url'],
        primaryButton: {
          text: t('general.create'),
          onClick: (title, address) => {
            const url = address.trim();
            if (!url) return;
            if (type && !url.startsWith('https://')) {
              showToast({ variant: 'info', title: t('docs.url_must_start'), description: 'https://' });
              return;
            }
            void setWorkspace({
              variables: {
                id: generateCuid(),
                title: title.trim() || `Untitled ${type ?? ''}`.trim(),
                description: url,
                project: project ?? null,
              },
            });
          },
        },
        secondaryButton: { text: t('general.discard') },
      });
    },
    [openDialog, showToast, setWorkspace, project, t],
  );

  return { setWorkspace, handleEmbeded };
}
