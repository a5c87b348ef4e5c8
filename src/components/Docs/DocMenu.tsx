import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_PROJECTS } from '@/js/queries';
import type { Project, WallType } from '@/js/types';
import { Menu, MenuItem, MenuSeparator } from '@/components/Dashboard/Layout/Menu';
import {
  docCopyUrl,
  isLinkedDoc,
  useDocDelete,
  useDocDuplicate,
  useDocExport,
  useDocFolders,
  useDocShare,
  useDocUpdate,
  useEditText,
} from '@/hooks/docs';
import { useCopyLink } from '@/hooks/use-copy-link';

export interface DocMenuProps {
  doc: WallType;
  projectId?: string;
  folderId?: string;
  /** DOM id of the title label that "Rename" edits in place. */
  tag: string;
  /** The menu sits in the open document's header. */
  displayed?: boolean;
  onCreate?: () => void;
  open: boolean;
  onOpenChange(open: boolean): void;
}

type Sub = 'export' | 'folder' | 'space' | null;

/** Everything that can be done to one document. Its content exists only while it is open. */
export function DocMenu({ doc, projectId, folderId, tag, displayed, onCreate, open, onOpenChange }: DocMenuProps) {
  if (!open) return null;
  return <DocMenuContent {...{ doc, projectId, folderId, tag, displayed, onCreate, onOpenChange }} />;
}

function DocMenuContent({ doc, projectId, folderId, tag, displayed, onCreate, onOpenChange }: Omit<DocMenuProps, 'open'>) {
  const { t } = useTranslation('global');
  const [sub, setSub] = useState<Sub>(null);
  const { ediDoc } = useDocUpdate();
  const { duplicateDoc } = useDocDuplicate();
  const { deleteDoc } = useDocDelete(projectId, folderId);
  const { handleDocSharing } = useDocShare(projectId, folderId);
  const { handleExportPdf } = useDocExport();
  const { copyLink } = useCopyLink();
  const { enableTextEditing } = useEditText({ id: tag, onSave: (title) => void ediDoc({ variables: { wall: doc.id, title } }) });
  const space = projectId ?? doc.project?.id;
  const { folders } = useDocFolders(sub === 'folder' ? space : undefined);
  const { data: spaces } = useQuery<{ getProjects: Project[] | null }>(GET_PROJECTS, { skip: sub !== 'space' });
  const close = () => onOpenChange(false);
  const act = (action: () => void) => () => {
    close();
    action();
  };

  return (
    <Menu open onClose={close} placement="below-end" label={doc.title ?? ''}>
      {displayed ? (
        <MenuItem onSelect={act(() => onCreate?.())}>{t('docs.createnew')}</MenuItem>
      ) : (
        <MenuItem onSelect={act(() => setTimeout(enableTextEditing, 0))}>{t('docs.editdoc')}</MenuItem>
      )}
      <MenuItem onSelect={act(() => void duplicateDoc(doc, projectId, folderId))}>{t('docs.duplicate')}</MenuItem>
      <MenuItem onSelect={act(() => void copyLink(docCopyUrl(window.location.origin, doc)))}>
        {t('doc_menu.copy_brisklane_url')}
      </MenuItem>
      {isLinkedDoc(doc) && (
        <MenuItem onSelect={act(() => void copyLink(doc.description ?? ''))}>{t('doc_menu.copy_google_url')}</MenuItem>
      )}
      <MenuItem onSelect={act(() => handleDocSharing(doc))}>{t('docs.share')}</MenuItem>
      <MenuItem onSelect={() => setSub(sub === 'export' ? null : 'export')}>{t('docs.export')} ›</MenuItem>
      {sub === 'export' && <MenuItem onSelect={act(() => handleExportPdf(doc.title ?? ''))}>{t('docs.exportpdf')}</MenuItem>}
      <MenuItem onSelect={() => setSub(sub === 'folder' ? null : 'folder')}>{t('docs.moveto')} ›</MenuItem>
      {sub === 'folder' &&
        (folders.length === 0 ? (
          <div className="bl-menu-item" aria-disabled="true">
            {t('docs.no_folders_found')}
          </div>
        ) : (
          <>
            {folderId && <MenuItem onSelect={act(() => void ediDoc({ variables: { wall: doc.id, folder: null } }))}>/</MenuItem>}
            {folders
              .filter((folder) => folder.id !== folderId)
              .map((folder) => (
                <MenuItem key={folder.id} onSelect={act(() => void ediDoc({ variables: { wall: doc.id, folder: folder.id } }))}>
                  📁 {folder.name}
                </MenuItem>
              ))}
          </>
        ))}
      <MenuItem onSelect={() => setSub(sub === 'space' ? null : 'space')}>{t('docs.movetospace')} ›</MenuItem>
      {sub === 'space' &&
        [...(spaces?.getProjects ?? [])]
          .filter((candidate) => candidate.id !== space)
          .sort((a, b) => Number(!!b.isPersonal) - Number(!!a.isPersonal))
          .map((candidate) => (
            <MenuItem
              key={candidate.id}
              onSelect={act(() => void ediDoc({ variables: { wall: doc.id, project: candidate.id, folder: null } }))}
            >
              {candidate.name}
            </MenuItem>
          ))}
      <MenuSeparator />
      <MenuItem onSelect={act(() => deleteDoc(doc))}>{t('docs.remove')}</MenuItem>
    </Menu>
  );
}
