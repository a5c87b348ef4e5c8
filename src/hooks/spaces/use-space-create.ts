import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { SET_PROJECT } from '@/js/queries';
import { rcolor, type Project } from '@/js/types';
import { useCurrentUser } from '@/hooks/users';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { writeSpaceIntoProjects } from './space-cache';
import { generateCuid } from './generate-cuid';

/** The longest space name the service keeps; the name field stops there. */
export const SPACE_NAME_MAX_LENGTH = 100;

// One colour per page load, so spaces made in one sitting share it.
const NEW_SPACE_COLOR = rcolor();

export interface NewSpace {
  name: string;
  users: string[];
  logo?: string | null;
  color?: string;
}

interface SetProjectData {
  setProject: Project | null;
}

export function useSpaceCreate() {
  const { userId } = useCurrentUser();
  const [mutate, { loading }] = useMutation<SetProjectData>(SET_PROJECT);
  const setProject = useCallback(
    async ({ name, users, logo = null, color = NEW_SPACE_COLOR }: NewSpace) => {
      const provisional: Project = {
        __typename: 'Project',
        id: generateCuid(),
        name,
        isPersonal: false,
        logo,
        color,
        position: null,
        updated: null,
        unread: 0,
        lastMessage: null,
        createdAt: new Date().toISOString(),
        users: users.map((id) => ({ __typename: 'User', id, isAuth: id === userId })),
      };
      const data = await settleMutation(
        mutate({
          variables: { name, users, color, logo },
          optimisticResponse: { setProject: provisional },
          update: (cache, { data: answer }) => {
            if (answer?.setProject) writeSpaceIntoProjects(cache, answer.setProject);
          },
        }),
        'Creating the space failed:',
      );
      return data?.setProject ?? null;
    },
    [mutate, userId],
  );
  return { setProject, loading };
}
