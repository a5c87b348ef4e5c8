import { useCallback, useState } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { GET_USERS } from '@/js/queries/users';
import { useTeam } from '@/hooks/teams';
import { useSpaceUpdate } from '@/hooks/spaces';

export interface Invitation {
  spaceId?: string | null;
  /** Team users to keep or make members of the space. */
  users: string[];
  newEmails: string[];
}

/**
 * Sends the invitation dialog's choice: into a space in one edit, or, with no space, each
 * new address to the team one after another (existing users are then already members).
 */
export function useSendInvites() {
  const { ediProject } = useSpaceUpdate();
  const { addUserTeam } = useTeam();
  const client = useApolloClient();
  const [loading, setLoading] = useState(false);
  // Not awaited: the invitation is done once sent, and the lists fill in when the answer lands.
  const refreshTeamUsers = useCallback(() => {
    void client.refetchQueries({ include: [GET_USERS] }).catch((error: unknown) => {
      console.error('Refreshing the team users failed:', error);
    });
  }, [client]);
  const sendInvites = useCallback(
    async ({ spaceId, users, newEmails }: Invitation): Promise<boolean> => {
      setLoading(true);
      try {
        if (spaceId) {
          const result = await ediProject({ id: spaceId, users, newusers: newEmails.map((email) => ({ email })) });
          // Addresses new to the team arrive as users the team list does not hold yet;
          // without them, member lists show those people as blanks.
          if (result && newEmails.length) refreshTeamUsers();
          return Boolean(result);
        }
        // One after another; a refused address stops the rest and keeps the dialog open.
        let added = 0;
        for (const email of newEmails) {
          if (!(await addUserTeam(email))) break;
          added += 1;
        }
        if (added) refreshTeamUsers();
        return added === newEmails.length;
      } finally {
        setLoading(false);
      }
    },
    [addUserTeam, ediProject, refreshTeamUsers],
  );
  return { sendInvites, loading };
}
