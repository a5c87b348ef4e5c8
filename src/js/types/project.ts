import type { DateTime, Maybe } from './common';
import type { File } from './file';
import type { Message } from './message';
import type { User } from './user';

/** A space. */
export interface Project {
  __typename?: 'Project';
  id: string;
  name?: Maybe<string>;
  isPersonal?: Maybe<boolean>;
  /** Short code of the space, prefix of its task codes. */
  key?: Maybe<string>;
  logo?: Maybe<string>;
  color?: Maybe<string>;
  position?: Maybe<number>;
  users?: Maybe<User[]>;
  unread?: Maybe<number>;
  /** ISO text, compared as text with the last-viewed time. */
  lastMessage?: Maybe<string>;
  updated?: Maybe<DateTime>;
  messages?: Maybe<Message[]>;
  createdAt?: Maybe<DateTime>;
}

/** A person to add to a space by address. */
export interface Employee {
  email: string;
  firstname?: Maybe<string>;
  lastname?: Maybe<string>;
  role?: Maybe<string>;
}

/** A private (direct) conversation. */
export interface Privat {
  __typename?: 'Privat';
  id: string;
  name?: Maybe<string>;
  logo?: Maybe<string>;
  users?: Maybe<User[]>;
  unread?: Maybe<number>;
  lastMessage?: Maybe<string>;
  updated?: Maybe<DateTime>;
  messages?: Maybe<Message[]>;
  files?: Maybe<File[]>;
}
