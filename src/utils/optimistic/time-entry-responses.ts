import type { TrackingTime, User } from '@/js/types';

export interface TimeEntryVariables {
  id: string;
  task: string;
  duration: number;
  startTime: string;
  description?: string | null;
}

/** The entry as the service will store it, credited to the current user (none while unknown). */
export function addTimeEntry(
  variables: TimeEntryVariables,
  user: (Pick<User, 'id'> & Partial<User>) | null,
): { addTimeEntry: TrackingTime } {
  return {
    addTimeEntry: {
      __typename: 'TrackingTime',
      id: variables.id,
      duration: variables.duration,
      startTime: variables.startTime,
      description: variables.description ?? null,
      createdAt: new Date().toISOString(),
      user: user ? ({ __typename: 'User', id: user.id } as User) : null,
    },
  };
}

export function removeTimeEntry(id: string): { removeTimeEntry: Pick<TrackingTime, '__typename' | 'id'> } {
  return { removeTimeEntry: { __typename: 'TrackingTime', id } };
}
