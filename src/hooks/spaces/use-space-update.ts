import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { EDI_PROJECT, GET_PROJECTS } from '@/js/queries';
import type { Employee, Project } from '@/js/types';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { writeSpaceIntoProjects } from './space-cache';

export interface SpaceChange {
  id: string;
  name?: string;
  logo?: string | null;
  users?: string[];
  newusers?: Employee[];
}

interface EdiProjectData {
  ediProject: Project | null;
}

function provisionalSpace(known: Project | undefined, change: SpaceChange): Project {
  const base: Project = known ?? { __typename: 'Project', id: change.id };
  const previous = new Map((base.users ?? []).map((member) => [member.id, member]));
  return {
    ...base,
    ...(change.name !== undefined && { name: change.name }),
    ...(change.logo !== undefined && { logo: change.logo }),
    ...(change.users && {
      users: change.users.map((id) => ({ __typename: 'User' as const, id, isAuth: previous.get(id)?.isAuth ?? false })),
    }),
  };
}

export function useSpaceUpdate() {
  const client = useApolloClient();
  const [mutate, { loading }] = useMutation<EdiProjectData>(EDI_PROJECT);
  const ediProject = useCallback(
    async (change: SpaceChange) => {
      const cached = client.readQuery<{ getProjects: Project[] | null }>({ query: GET_PROJECTS });
      const known = cached?.getProjects?.find((space) => space.id === change.id);
      const data = await settleMutation(
        mutate({
          variables: { ...change },
          // Without the cached record the provisional answer would blank the space's fields.
          optimisticResponse: known ? { ediProject: provisionalSpace(known, change) } : undefined,
          update: (cache, { data: answer }) => {
            if (answer?.ediProject) writeSpaceIntoProjects(cache, answer.ediProject);
          },
        }),
        'Saving the space failed:',
      );
      return data?.ediProject ?? null;
    },
    [client, mutate],
  );
  return { ediProject, loading };
}
