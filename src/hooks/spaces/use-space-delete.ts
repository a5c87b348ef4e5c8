import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { useNavigate } from 'react-router-dom';
import { useMutation } from '@apollo/client/react';
import { DEL_PROJECT } from '@/js/queries';
import type { Project } from '@/js/types';
import { useDashboardStore } from '@/components/stores';
import { useDialog } from '@/tessera';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { removeSpaceFromProjects } from './space-cache';
import { pathAfterLeaving } from './space-list';
import { useSpaceData } from './use-space-data';

interface DelProjectData {
  delProject: { __typename?: 'Project'; id: string } | null;
}

/** Leaving a space: the service drops the user from it, and it leaves this user's list. */
export function useSpaceDelete() {
  const { t } = useTranslation('global');
  const navigate = useNavigate();
  const { openDialog } = useDialog();
  const setModal = useDashboardStore((s) => s.setModal);
  const { spaces } = useSpaceData();
  const [mutate, { loading }] = useMutation<DelProjectData>(DEL_PROJECT);

  const deleteProject = useCallback(
    (spaceId: string) =>
      mutate({
        variables: { project: spaceId },
        optimisticResponse: { delProject: { __typename: 'Project', id: spaceId } },
        update: (cache, { data }) => {
          if (data?.delProject?.id) removeSpaceFromProjects(cache, data.delProject.id);
        },
      }),
    [mutate],
  );

  const leave = useCallback(
    async (space: Project) => {
      const next = pathAfterLeaving(spaces, space.id);
      const pending = deleteProject(space.id);
      setModal(null);
      navigate(next);
      await settleMutation(pending, 'Leaving the space failed:');
    },
    [deleteProject, navigate, setModal, spaces],
  );

  const handleDelete = useCallback(
    (space: Project) => {
      openDialog({
        title: space.name ?? '',
        image: space.logo ?? undefined,
        body: t('messages.sure-leave', 'Are you sure you want to leave this {{name}}?', {
          name: t('general.space', 'Space'),
        }),
        primaryButton: { text: t('events.leave', 'Leave'), variant: 'danger', onClick: () => void leave(space) },
        secondaryButton: { text: t('general.cancel', 'Cancel') },
      });
    },
    [leave, openDialog, t],
  );

  return { deleteProject, leave, handleDelete, loading };
}
