import { gql, type ApolloCache } from '@apollo/client';
import { docData } from '@/js/queries/fragments';
import type { FolderType, Project, WallType } from '@/js/types';

export interface DocChange {
  wall: string;
  title?: string | null;
  emoji?: string | null;
  cover?: string | null;
  shared?: boolean;
  description?: string | null;
  folder?: string | null;
  project?: string | null;
}

export interface NewDoc {
  id: string;
  title?: string;
  project?: string | null;
  folder?: string | null;
  description?: string | null;
}

const CACHED_DOC = gql`
  fragment CachedDoc on Wall {
    ${docData}
  }
`;

const projectRef = (id: string | null | undefined): Project | null => (id ? { __typename: 'Project', id } : null);
const folderRef = (id: string | null | undefined): FolderType | null =>
  id ? ({ __typename: 'Folder', id } as FolderType) : null;

/** A new document as the service will answer it, shown before the answer arrives. */
export function provisionalDoc(variables: NewDoc): WallType {
  return {
    __typename: 'Wall',
    id: variables.id,
    title: variables.title ?? '',
    emoji: '',
    cover: null,
    shared: false,
    description: variables.description ?? null,
    folder: folderRef(variables.folder),
    project: projectRef(variables.project),
    updatedAt: new Date().toISOString(),
  };
}

/** The cached document with a change applied, for the update's provisional answer. */
export function changedDoc(known: WallType, change: DocChange): WallType {
  const { folder, project } = change;
  const next: WallType = { ...known, updatedAt: new Date().toISOString() };
  for (const key of ['title', 'emoji', 'cover', 'shared', 'description'] as const) {
    if (change[key] !== undefined) Object.assign(next, { [key]: change[key] });
  }
  if (project !== undefined) next.project = projectRef(project);
  if (folder !== undefined) next.folder = folderRef(folder);
  // A move to another space without a folder leaves the old folder behind, as the service does.
  else if (project !== undefined && project !== known.project?.id) next.folder = null;
  return next;
}

/** The document as the cache holds it, whichever list brought it. */
export function readCachedDoc(cache: ApolloCache, id: string): WallType | undefined {
  try {
    return cache.readFragment<WallType>({ id: cache.identify({ __typename: 'Wall', id }), fragment: CACHED_DOC }) ?? undefined;
  } catch {
    return undefined;
  }
}
