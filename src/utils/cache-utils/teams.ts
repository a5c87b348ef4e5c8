import {
  getCache,
  idOf,
  modifyRootField,
  modifyRootList,
  patchRecord,
  reconcileEntry,
  referenceFor,
  entryHasId,
  type CacheOrClient,
  type InputRecord,
} from './common';

/** Whether the user is among the team's members: undefined when the input cannot tell. */
export function teamMembership(team: InputRecord, userId: string | null | undefined): boolean | undefined {
  if (!userId) return undefined;
  const holds = (list: unknown[]) => list.some((entry) => idOf(entry) === String(userId));
  let member: boolean | undefined;
  if (Array.isArray(team.users)) member = holds(team.users);
  if (!member && Array.isArray(team.invited)) member = holds(team.invited);
  return member;
}

function isActiveMember(team: InputRecord, userId: string | null | undefined): boolean {
  return !!userId && Array.isArray(team.users) && team.users.some((entry) => idOf(entry) === String(userId));
}

/**
 * Patches a team and follows the user's membership: member teams stay or enter the team
 * list, others leave it; a team where the user is active becomes the current team.
 */
export function updateTeamCache(
  target: CacheOrClient,
  team: InputRecord | null | undefined,
  currentUserId?: string | null,
): void {
  try {
    if (!team || team.id === undefined || team.id === null) return;
    const cache = getCache(target);
    const id = String(team.id);
    patchRecord(cache, 'Team', team);
    const member = teamMembership(team, currentUserId);
    modifyRootList(cache, 'getTeams', (list, details) => {
      const entries = list as unknown[];
      if (member === undefined) {
        const index = entries.findIndex((entry) => entryHasId(entry, id, details));
        if (index < 0) return list;
        const next = entries.slice();
        next[index] = referenceFor('Team', team, details);
        return next;
      }
      const index = entries.findIndex((entry) => entryHasId(entry, id, details));
      if (member && index >= 0) {
        const next = entries.slice();
        next[index] = referenceFor('Team', team, details);
        return next;
      }
      return reconcileEntry(entries, id, member, details, () => referenceFor('Team', team, details), 'append');
    });
    if (isActiveMember(team, currentUserId)) {
      modifyRootField(cache, 'getTeam', (_value, details) => referenceFor('Team', team, details));
    }
  } catch (error) {
    console.error('Error updating team cache:', error);
  }
}
