import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { EDI_INVITED, GET_INVITED, SET_INVITED } from '@/js/queries';
import { useDialog } from '@/tessera';
import type { InvitedUser } from './use-invitation-data';

type Decision = 'accepted' | 'rejected';

export function useInvitationActions({ meetingroomId }: { meetingroomId?: string | null }) {
  const { showToast } = useDialog();
  const [ediInvited] = useMutation<{ ediInvited: InvitedUser | null }>(EDI_INVITED);
  const [setInvited] = useMutation<{ setInvited: InvitedUser | null }>(SET_INVITED);

  const decide = useCallback(
    async (id: string, state: Decision) => {
      try {
        const result = await ediInvited({
          variables: { id, state },
          update: (cache, { data }) => {
            const answered = data?.ediInvited;
            if (!answered || !meetingroomId) return;
            cache.updateQuery<{ getInvited: InvitedUser[] | null }>(
              { query: GET_INVITED, variables: { meetingroom: meetingroomId } },
              (list) => list && { getInvited: (list.getInvited ?? []).map((r) => (r.id === answered.id ? answered : r)) },
            );
          },
        });
        const name = result.data?.ediInvited?.name ?? '';
        showToast({
          variant: 'success',
          title: `External user ${state}`,
          description: `${name} has been ${state} to join the meeting.`,
        });
      } catch {
        showToast({ variant: 'error', title: 'Error', description: 'Failed to update invitation status. Please try again.' });
      }
    },
    [ediInvited, meetingroomId, showToast],
  );

  return {
    acceptInvitation: useCallback((id: string) => decide(id, 'accepted'), [decide]),
    rejectInvitation: useCallback((id: string) => decide(id, 'rejected'), [decide]),
    setInvited,
  };
}
