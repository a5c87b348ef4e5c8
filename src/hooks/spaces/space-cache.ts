import type { ApolloCache } from '@apollo/client';
import { GET_PROJECTS } from '@/js/queries';
import type { Project } from '@/js/types';

interface GetProjectsData {
  getProjects: Project[] | null;
}

function rewriteProjects(cache: ApolloCache, change: (spaces: Project[]) => Project[]): void {
  try {
    cache.updateQuery<GetProjectsData>({ query: GET_PROJECTS }, (data) =>
      data ? { getProjects: change(data.getProjects ?? []) } : undefined,
    );
  } catch (error) {
    console.error('[spaces cache]', error);
  }
}

/** Puts a created or edited space into the cached space list, replacing its older copy. */
export function writeSpaceIntoProjects(cache: ApolloCache, space: Project): void {
  rewriteProjects(cache, (spaces) =>
    spaces.some((s) => s.id === space.id) ? spaces.map((s) => (s.id === space.id ? { ...s, ...space } : s)) : [...spaces, space],
  );
}

export function removeSpaceFromProjects(cache: ApolloCache, spaceId: string): void {
  rewriteProjects(cache, (spaces) => spaces.filter((s) => s.id !== spaceId));
}

export function setSpacePositionInProjects(cache: ApolloCache, spaceId: string, position: number): void {
  rewriteProjects(cache, (spaces) => spaces.map((s) => (s.id === spaceId ? { ...s, position } : s)));
}
