import { useCallback, useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_PROJECTS } from '@/js/queries';
import type { Project } from '@/js/types';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { memberSpaces, resolveProjectIn } from './space-list';

export interface UseSpaceDataOptions {
  projectId?: string | null;
  skip?: boolean;
}

interface GetProjectsData {
  getProjects: Project[] | null;
}

/** The user's spaces in stored order, the selected one and the personal one. */
export function useSpaceData({ projectId, skip = false }: UseSpaceDataOptions = {}) {
  const { data, loading } = useQuery<GetProjectsData>(GET_PROJECTS, {
    fetchPolicy: skip ? 'cache-only' : 'cache-first',
  });
  const { userId } = useCurrentUser({ skip });
  const { usersMap } = useUsers({ skip });
  const projects = data?.getProjects;

  const spaces = useMemo(() => (skip ? [] : memberSpaces(projects, userId, usersMap)), [skip, projects, userId, usersMap]);
  const space = useMemo(() => {
    if (!projectId) return undefined;
    return (skip ? projects : spaces)?.find((s) => s.id === projectId);
  }, [projectId, skip, projects, spaces]);
  const personalSpace = useMemo(() => spaces.find((s) => s.isPersonal), [spaces]);
  const resolveProject = useCallback(
    <T extends { id?: string | null }>(record: T | null | undefined) => resolveProjectIn(spaces, record),
    [spaces],
  );
  return { spaces, space, personalSpace, resolveProject, loading: loading && !data };
}
