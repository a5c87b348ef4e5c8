import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_INVITED } from '@/js/queries';

export interface InvitedUser {
  __typename?: 'InvitedUser';
  id: string;
  name?: string | null;
  state?: 'pending' | 'accepted' | 'rejected' | string | null;
  createdAt?: string | null;
}

const POLL_MS = 5000;
const NONE: InvitedUser[] = [];

/** Join requests of a meeting room, kept fresh by polling. */
export function useInvitationData({ meetingroomId, skip = false }: { meetingroomId?: string | null; skip?: boolean }) {
  const { data, loading } = useQuery<{ getInvited: InvitedUser[] | null }>(GET_INVITED, {
    variables: { meetingroom: meetingroomId ?? '' },
    skip: skip || !meetingroomId,
    fetchPolicy: 'cache-and-network',
    pollInterval: POLL_MS,
  });
  const invited = data?.getInvited ?? NONE;
  return useMemo(
    () => ({
      invited,
      pending: invited.filter((request) => request.state === 'pending'),
      accepted: invited.filter((request) => request.state === 'accepted'),
      rejected: invited.filter((request) => request.state === 'rejected'),
      loading,
    }),
    [invited, loading],
  );
}
