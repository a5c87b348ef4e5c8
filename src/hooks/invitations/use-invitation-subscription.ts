import { useApolloClient, useSubscription } from '@apollo/client/react';
import { GET_INVITED, SUB_INVITED } from '@/js/queries';
import type { InvitedUser } from './use-invitation-data';

/** Files each join request of a room into its cached list as it arrives, then tells the caller. */
export function useInvitationSubscription({
  meetingroomId,
  skip = false,
  onInvitationUpdate,
}: {
  meetingroomId?: string | null;
  skip?: boolean;
  onInvitationUpdate?: (request: InvitedUser) => void;
}) {
  const client = useApolloClient();
  useSubscription<{ subInvited: InvitedUser | null }>(SUB_INVITED, {
    variables: { meetingroom: meetingroomId ?? '' },
    skip: skip || !meetingroomId,
    onData: ({ data }) => {
      const request = data.data?.subInvited;
      if (!request || !meetingroomId) return;
      client.cache.updateQuery<{ getInvited: InvitedUser[] | null }>(
        { query: GET_INVITED, variables: { meetingroom: meetingroomId } },
        (list) => {
          if (!list) return list;
          const known = (list.getInvited ?? []).some((r) => r.id === request.id);
          return {
            getInvited: known
              ? (list.getInvited ?? []).map((r) => (r.id === request.id ? request : r))
              : [...(list.getInvited ?? []), request],
          };
        },
      );
      onInvitationUpdate?.(request);
    },
  });
}
