import { useCallback } from 'react';
import type { WallType } from '@/js/types';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useDocCreate } from './use-doc-create';

/** A copy carries the title only: it starts as an empty ordinary document. */
export function duplicateVariables(doc: WallType, projectId?: string, folderId?: string) {
  return {
    id: generateCuid(),
    title: `${doc.title || 'Untitled'} copy`,
    project: projectId ?? doc.project?.id ?? null,
    folder: folderId ?? doc.folder?.id ?? null,
  };
}

export function useDocDuplicate() {
  const { setWorkspace } = useDocCreate();
  const duplicateDoc = useCallback(
    (doc: WallType, projectId?: string, folderId?: string) =>
      setWorkspace({ variables: duplicateVariables(doc, projectId, folderId) }),
    [setWorkspace],
  );
  return { duplicateDoc };
}
