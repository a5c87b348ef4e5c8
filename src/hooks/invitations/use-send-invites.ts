import { useCallback, useState } from 'react';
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
  const [loading, setLoading] = useState(false);
  const sendInvites = useCallback(
    async ({ spaceId, users, newEmails }: Invitation): Promise<boolean> => {
      setLoading(true);
      try {
        if (spaceId) {
          const result = await ediProject({ id: spaceId, users, newusers: newEmails.map((email) => ({ email })) });
          return Boolean(result);
        }
        for (const email of newEmails) await addUserTeam(email);
        return true;
      } finally {
        setLoading(false);
      }
    },
    [addUserTeam, ediProject],
  );
  return { sendInvites, loading };
}
