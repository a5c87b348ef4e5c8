import { useCallback } from 'react';
import { useTranslation } from 'react-i18next';
import { CombinedGraphQLErrors } from '@apollo/client/errors';
import { useMutation } from '@apollo/client/react';
import { GET_TASK, LINK_GITHUB_PR } from '@/js/queries';
import { useDialog } from '@/tessera';
import type { ErrorPolicyContext } from '@/utils/apollo/error-link';

/**
 * Links a pull request to a task; resolves to whether it was linked. A refusal shows the
 * service's own reason (for instance that no code host is connected), not a generic failure.
 */
export function useLinkPullRequest(taskId: string | null | undefined) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [link, { loading }] = useMutation(LINK_GITHUB_PR);
  const linkPullRequest = useCallback(
    async (address: string): Promise<boolean> => {
      const prUrl = address.trim();
      const failed = (description: string) => {
        showToast({ variant: 'error', title: t('task_detail.error', 'Error'), description });
        return false;
      };
      if (!prUrl) return failed(t('task_detail.pr_invalid', 'Please enter a valid PR URL'));
      if (!taskId) return false;
      try {
        await link({
          variables: { taskId, prUrl },
          refetchQueries: [{ query: GET_TASK, variables: { id: taskId } }],
          context: { ownErrorMessages: true } satisfies ErrorPolicyContext,
        });
      } catch (error) {
        const reason = CombinedGraphQLErrors.is(error) ? error.errors[0]?.message : undefined;
        console.warn('Linking the pull request failed:', error);
        return failed(reason || t('task_detail.pr_failed', 'Failed to link pull request'));
      }
      showToast({
        variant: 'success',
        title: t('task_detail.pr_linked', 'Linked'),
        description: t('task_detail.pr_linked_text', 'Pull request linked successfully'),
      });
      return true;
    },
    [taskId, link, showToast, t],
  );
  return { linkPullRequest, loading };
}
