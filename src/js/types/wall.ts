import type { DateTime, Maybe } from './common';
import type { FolderType } from './file';
import type { Project } from './project';
import type { Task } from './task';
import type { User } from './user';

/** A document (GraphQL type `Wall`); its content lives in the collaboration room. */
export interface WallType {
  __typename?: 'Wall';
  id: string;
  title?: Maybe<string>;
  /** A linked document's https address, or the public block JSON of an ordinary one. */
  description?: Maybe<string>;
  emoji?: Maybe<string>;
  cover?: Maybe<string>;
  shared?: Maybe<boolean>;
  project?: Maybe<Project>;
  folder?: Maybe<FolderType>;
  task?: Maybe<Task>;
  author?: Maybe<User>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

/** Kinds of linked document offered at creation. */
export enum EmbedType {
  Doc = 'doc',
  Sheet = 'sheet',
  Slide = 'slide',
  Url = 'url',
}
