import type { User, Videocall } from '@/js/types';

export interface JoinVariables {
  privat?: string;
  project?: string;
  task?: string;
  meetingroom?: string;
  videocall?: string;
  externalUserName?: string;
}

const EMPTY_PLACEMENT = {
  __typename: 'MediaPlacement' as const,
  audioHostUrl: '',
  screenDataUrl: '',
  screenSharingUrl: '',
  screenViewingUrl: '',
  signalingUrl: '',
  turnControlUrl: '',
};

function placeholderMeeting(): NonNullable<Videocall['meeting']> {
  return {
    __typename: 'Meeting',
    meetingId: 'temp-meeting-id',
    externalMeetingId: 'temp-external-meeting-id',
    mediaRegion: 'us-east-1',
    mediaPlacement: EMPTY_PLACEMENT,
  };
}

function reference<T extends string>(typename: T, id: string | undefined) {
  return id ? { __typename: typename, id } : null;
}

function userRef(user: User) {
  return {
    __typename: 'User' as const,
    id: user.id,
    firstname: user.firstname ?? null,
    lastname: user.lastname ?? null,
    profileImg: user.profileImg ?? null,
  };
}

export function joinVideocall(variables: JoinVariables, currentUser?: User | null): { joinVideocall: Videocall } {
  const now = new Date().toISOString();
  return {
    joinVideocall: {
      __typename: 'Videocall',
      id: variables.videocall ?? `temp-videocall-${Date.now()}`,
      name: '',
      createdAt: now,
      updatedAt: now,
      finishedAt: null,
      meetingroom: reference('Meetingroom', variables.meetingroom),
      project: reference('Project', variables.project),
      task: reference('Task', variables.task),
      privat: reference('Privat', variables.privat),
      meeting: placeholderMeeting(),
      attendee: {
        __typename: 'Attendee',
        attendeeId: 'temp-attendee-id',
        joinToken: 'temp-join-token',
        externalUserId: currentUser?.id ?? 'temp-user-id',
      },
      users: currentUser ? [userRef(currentUser)] : [],
    } as Videocall,
  };
}

export function leaveVideocall(
  cached: Videocall | null | undefined,
  id: string,
  currentUserId?: string,
): { leaveVideocall: Videocall } {
  return {
    leaveVideocall: {
      __typename: 'Videocall',
      id,
      name: cached?.name ?? '',
      createdAt: cached?.createdAt ?? new Date().toISOString(),
      updatedAt: new Date().toISOString(),
      finishedAt: cached?.finishedAt ?? null,
      meetingroom: cached?.meetingroom ?? null,
      project: cached?.project ?? null,
      task: cached?.task ?? null,
      privat: cached?.privat ?? null,
      meeting: cached?.meeting ?? placeholderMeeting(),
      attendee: cached?.attendee ?? {
        __typename: 'Attendee',
        attendeeId: 'temp-attendee-id',
        joinToken: 'temp-join-token',
        externalUserId: 'temp-user-id',
      },
      users: (cached?.users ?? []).filter((user) => user.id !== currentUserId),
    } as Videocall,
  };
}
