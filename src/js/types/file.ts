import type { DateTime, Maybe } from './common';
import type { Meetingroom } from './meeting';
import type { Privat, Project } from './project';
import type { Task } from './task';
import type { User } from './user';
import type { WallType } from './wall';

export interface File {
  __typename?: 'File';
  id: string;
  name?: Maybe<string>;
  /** MIME type. */
  type?: Maybe<string>;
  /** Bytes. */
  size?: Maybe<number>;
  url?: Maybe<string>;
  /** `<team id>/<privates|projects|tasks|meetingrooms>/<owner id>/<code>`, chosen at upload. */
  location?: Maybe<string>;
  /** Version-4 UUID chosen at upload. */
  code?: Maybe<string>;
  /** Small preview image as a data address. */
  base64?: Maybe<string>;
  /** Seconds (audio and video). */
  duration?: Maybe<number>;
  /** `media`, `files`, `docs` and similar. */
  category?: Maybe<string>;
  shared?: Maybe<boolean>;
  folder?: Maybe<FolderType>;
  author?: Maybe<User>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
  privat?: Maybe<Privat>;
  meetingroom?: Maybe<Meetingroom>;
  createdAt?: Maybe<DateTime>;
  /** Client only: set by provisional answers. */
  updatedAt?: Maybe<DateTime>;
}

/** A file with its client-side upload state. */
export interface ExtendedFile extends File {
  /** Percent. */
  progress?: number;
  available?: boolean;
  gif?: string;
}

export interface FileInput {
  id?: Maybe<string>;
  name?: Maybe<string>;
  type?: Maybe<string>;
  size?: Maybe<number>;
  url?: Maybe<string>;
  location?: Maybe<string>;
  code?: Maybe<string>;
}

/** GraphQL type `Folder`. */
export interface FolderType {
  __typename?: 'Folder';
  id: string;
  name?: Maybe<string>;
  /** `files` or `docs`: the kind of content. */
  type?: Maybe<string>;
  category?: Maybe<string>;
  /** Depth from the root, 0 at the top. */
  level?: Maybe<number>;
  upfolder?: Maybe<FolderType>;
  downfolders?: Maybe<FolderType[]>;
  files?: Maybe<File[]>;
  walls?: Maybe<WallType[]>;
  task?: Maybe<Task>;
  author?: Maybe<User>;
  project?: Maybe<Project>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}
