import type { EventType, User } from '@/js/types';

type Ref = Pick<User, 'id'>;
const idsOf = (users: ReadonlyArray<Ref | null | undefined> | null | undefined): string[] =>
  (users ?? []).flatMap((u) => (u?.id ? [u.id] : []));

export interface GuestLists {
  invited: string[];
  accepted: string[];
  rejected: string[];
}

export const guestListsOf = (event: EventType): GuestLists => ({
  invited: idsOf(event.usersInvited),
  accepted: idsOf(event.usersAccepted),
  rejected: idsOf(event.usersRejected),
});

/** Whether the user wrote the event or is on one of its guest lists. */
export function takesPart(event: EventType, userId: string | undefined): boolean {
  if (!userId) return false;
  if (event.author?.id === userId) return true;
  const lists = guestListsOf(event);
  return [...lists.invited, ...lists.accepted, ...lists.rejected].includes(userId);
}

/** The lists after the user accepts or rejects: moved out of the others into the chosen one. */
export function answerLists(event: EventType, userId: string, accept: boolean): GuestLists {
  const lists = guestListsOf(event);
  const without = (ids: string[]) => ids.filter((id) => id !== userId);
  return {
    invited: without(lists.invited),
    accepted: accept ? [...without(lists.accepted), userId] : without(lists.accepted),
    rejected: accept ? without(lists.rejected) : [...without(lists.rejected), userId],
  };
}

/** The lists after the user leaves the event. */
export function leaveLists(event: EventType, userId: string): GuestLists {
  const lists = guestListsOf(event);
  const without = (ids: string[]) => ids.filter((id) => id !== userId);
  return { invited: without(lists.invited), accepted: without(lists.accepted), rejected: without(lists.rejected) };
}

/**
 * The lists the dialog sends for an existing event: guests keep their answers, new guests are
 * invited, and the user's own answer follows the button pressed (true accept, false reject).
 */
export function dialogLists(event: EventType, userId: string, guests: string[], response: boolean): GuestLists {
  const lists = guestListsOf(event);
  const acceptedPlus = response && !lists.accepted.includes(userId) ? [userId] : [];
  const rejectedPlus = !response && !lists.rejected.includes(userId) ? [userId] : [];
  const answered = new Set([...lists.accepted, ...lists.rejected]);
  return {
    invited: guests.filter((id) => id !== userId && !answered.has(id)),
    accepted: [...lists.accepted.filter((id) => guests.includes(id) && !rejectedPlus.includes(id)), ...acceptedPlus],
    rejected: [...lists.rejected.filter((id) => guests.includes(id) && !acceptedPlus.includes(id)), ...rejectedPlus],
  };
}

const refs = (ids: string[]) => ids.map((id) => ({ __typename: 'User' as const, id }));

/** The event as it will stand once the lists are stored, for the provisional answer. */
export function withLists(event: EventType, lists: GuestLists): EventType {
  return {
    ...event,
    usersInvited: refs(lists.invited),
    usersAccepted: refs(lists.accepted),
    usersRejected: refs(lists.rejected),
  };
}
