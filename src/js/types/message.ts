import type { DateTime, Maybe } from './common';
import type { ExtendedFile } from './file';
import type { Meetingroom } from './meeting';
import type { Privat, Project } from './project';
import type { Task } from './task';
import type { User } from './user';

/** `text`, `file`, or the system kinds `Activity` and `videoactivity`. */
export type MessageKind = 'text' | 'file' | 'Activity' | 'videoactivity';

export interface Message {
  __typename?: 'Message';
  id: string;
  /** For `text` messages, the editor's block document as JSON text. */
  body?: Maybe<string>;
  type?: Maybe<MessageKind | (string & {})>;
  author?: Maybe<User>;
  createdAt?: Maybe<DateTime>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
  privat?: Maybe<Privat>;
  meetingroom?: Maybe<Meetingroom>;
  /** Upload previews carry the upload's `progress`; the service's messages do not. */
  file?: Maybe<ExtendedFile>;
  entities?: Maybe<Entity[]>;
  reactions?: Maybe<Reaction[]>;
  parent?: Maybe<Message>;
  parentId?: Maybe<string>;
  replies?: Maybe<Message[]>;
  /** Client only: provisional answer of a deletion. */
  deleted?: boolean;
}

/**
 * A mention inside a message. `start`/`end` span the mention's text in the
 * message's plain text (end exclusive): "@" for a person or "#" otherwise,
 * then the label and one blank.
 */
export interface Entity {
  __typename?: 'Entity';
  id: string;
  /** Kind of the mentioned record; `user` for a person. */
  type?: Maybe<string>;
  idMention?: Maybe<string>;
  label?: Maybe<string>;
  start?: Maybe<number>;
  end?: Maybe<number>;
}

export type EntityInput = Omit<Entity, '__typename' | 'id'> & { id?: Maybe<string> };

export interface Reaction {
  __typename?: 'Reaction';
  id: string;
  emoji?: Maybe<string>;
  user?: Maybe<User>;
  message?: Maybe<Message>;
  /** Client only: the reacted message's id. */
  messageId?: string;
  createdAt?: Maybe<DateTime>;
}
