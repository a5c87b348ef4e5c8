import { useCallback, useMemo } from 'react';
import { useApolloClient, useMutation, useQuery, useSubscription } from '@apollo/client/react';
import { GET_VIDEOCALLS, JOIN_VIDEOCALL, LEAVE_VIDEOCALL, SUB_VIDEOCALL } from '@/js/queries';
import type { Videocall } from '@/js/types';
import { updateVideocallCache } from '@/utils/cache-utils';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { useCurrentUser } from '@/hooks/users/use-current-user';
import {
  joinVideocall as optimisticJoin,
  leaveVideocall as optimisticLeave,
  type JoinVariables,
} from '@/utils/optimistic/meeting-responses';

const NONE: Videocall[] = [];

/** Calls still running in the user's chats, and the two call operations. */
export function useMeeting() {
  const client = useApolloClient();
  const signedIn = Boolean(readSessionUser());
  const { user } = useCurrentUser({ skip: !signedIn });
  const { data } = useQuery<{ getVideocalls: Videocall[] | null }>(GET_VIDEOCALLS, { skip: !signedIn });
  useSubscription<{ subVideocall: Videocall | null }>(SUB_VIDEOCALL, {
    skip: !signedIn,
    onData: ({ data: event }) => updateVideocallCache(client, event.data?.subVideocall as never),
  });
  const [join] = useMutation<{ joinVideocall: Videocall | null }, JoinVariables>(JOIN_VIDEOCALL);
  const [leave] = useMutation<{ leaveVideocall: Videocall | null }, { videocall: string }>(LEAVE_VIDEOCALL);

  const videocalls = useMemo(
    () => (data?.getVideocalls ?? NONE).filter((call) => (call.users ?? []).length > 0 && !call.meetingroom),
    [data],
  );

  const joinVideocall = useCallback(
    async (variables: JoinVariables): Promise<Videocall | null> => {
      try {
        const result = await join({
          variables,
          optimisticResponse: signedIn ? optimisticJoin(variables, user) : undefined,
          update: (cache, { data: answer }) => {
            if (signedIn && answer?.joinVideocall) updateVideocallCache(cache, answer.joinVideocall as never);
          },
        });
        return result.data?.joinVideocall ?? null;
      } catch (error) {
        console.error('Join Videocall Error:', error);
        throw error;
      }
    },
    [join, signedIn, user],
  );

  const leaveVideocall = useCallback(
    async ({ videocall }: { videocall: string }): Promise<Videocall | null> => {
      const cached = client.cache
        .readQuery<{ getVideocalls: Videocall[] | null }>({ query: GET_VIDEOCALLS })
        ?.getVideocalls?.find((call) => call.id === videocall);
      try {
        const result = await leave({
          variables: { videocall },
          optimisticResponse: signedIn ? optimisticLeave(cached, videocall, user?.id ?? readSessionUser()?.id) : undefined,
          update: (cache, { data: answer }) => {
            if (signedIn && answer?.leaveVideocall) updateVideocallCache(cache, answer.leaveVideocall as never);
          },
        });
        return result.data?.leaveVideocall ?? null;
      } catch (error) {
        console.error('Leave Videocall Error:', error);
        return null;
      }
    },
    [client, leave, signedIn, user],
  );

  return { videocalls, joinVideocall, leaveVideocall };
}
