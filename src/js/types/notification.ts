import type { DateTime, Maybe } from './common';
import type { EventType } from './event';
import type { File } from './file';
import type { Meetingroom } from './meeting';
import type { Privat, Project } from './project';
import type { Task } from './task';
import type { User } from './user';
import type { WallType } from './wall';

export interface Notification {
  __typename?: 'Notification';
  id: string;
  /** For example `EventCreated`. */
  type?: Maybe<string>;
  /** Text or translation key. */
  description?: Maybe<string>;
  read?: Maybe<boolean>;
  marked?: Maybe<boolean>;
  author?: Maybe<User>;
  project?: Maybe<Project>;
  privat?: Maybe<Privat>;
  meetingroom?: Maybe<Meetingroom>;
  task?: Maybe<Pick<Task, '__typename' | 'id' | 'name'>>;
  file?: Maybe<Pick<File, '__typename' | 'id' | 'name'>>;
  doc?: Maybe<Pick<WallType, '__typename' | 'id' | 'title' | 'folder'>>;
  event?: Maybe<EventType>;
  createdAt?: Maybe<DateTime>;
}
