import type { DateTime, Maybe } from './common';
import type { Notification } from './notification';
import type { Privat, Project } from './project';
import type { Task } from './task';
import type { Team } from './team';
import type { User } from './user';

/** A persistent meeting room with its own chat. */
export interface Meetingroom {
  __typename?: 'Meetingroom';
  id: string;
  name?: Maybe<string>;
  project?: Maybe<Project>;
  team?: Maybe<Team>;
  author?: Maybe<User>;
  users?: Maybe<User[]>;
  invited?: Maybe<User[]>;
  /** Users in the call now. */
  videousers?: Maybe<User[]>;
  unread?: Maybe<number>;
  lastMessage?: Maybe<string>;
  updated?: Maybe<DateTime>;
  lastviewed?: Maybe<DateTime>;
  notifications?: Maybe<Notification[]>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export type InvitedState = 'pending' | 'accepted' | 'rejected';

/** A guest asking to join a meeting room. */
export interface InvitedUser {
  __typename?: 'InvitedUser';
  id: string;
  /** The guest's display name. */
  name?: Maybe<string>;
  state?: Maybe<InvitedState | (string & {})>;
  createdAt?: Maybe<DateTime>;
}

export interface MediaPlacement {
  __typename?: 'MediaPlacement';
  audioHostUrl?: Maybe<string>;
  screenDataUrl?: Maybe<string>;
  screenSharingUrl?: Maybe<string>;
  screenViewingUrl?: Maybe<string>;
  signalingUrl?: Maybe<string>;
  turnControlUrl?: Maybe<string>;
}

/** Join information of the media meeting, as the meeting SDK takes it. */
export interface Meeting {
  __typename?: 'Meeting';
  meetingId?: Maybe<string>;
  externalMeetingId?: Maybe<string>;
  mediaRegion?: Maybe<string>;
  mediaPlacement?: Maybe<MediaPlacement>;
}

/** This user's seat in the media meeting. */
export interface Attendee {
  __typename?: 'Attendee';
  attendeeId?: Maybe<string>;
  joinToken?: Maybe<string>;
  externalUserId?: Maybe<string>;
}

/** One live call. */
export interface Videocall {
  __typename?: 'Videocall';
  id: string;
  name?: Maybe<string>;
  meeting?: Maybe<Meeting>;
  attendee?: Maybe<Attendee>;
  /** Participants now; an empty list means the call has ended. */
  users?: Maybe<User[]>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
  privat?: Maybe<Privat>;
  meetingroom?: Maybe<Meetingroom>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  finishedAt?: Maybe<DateTime>;
}
