import type { Maybe } from './common';
import type { Project } from './project';
import type { Task } from './task';

/** A conversation with the assistant; `type` is `basic` for an ordinary one. */
export interface ConversationAi {
  __typename?: 'ConversationAi';
  id: string;
  name?: Maybe<string>;
  type?: Maybe<string>;
  lastMessage?: Maybe<string>;
  createdAt?: Maybe<string>;
}

export interface MessageAi {
  __typename?: 'MessageAi';
  id: string;
  body?: Maybe<string>;
  /** `user` for the user's turn, `ai` for the assistant's. */
  type?: Maybe<'user' | 'ai' | (string & {})>;
  createdAt?: Maybe<string>;
}

/** An AI activity report. */
export interface ReportType {
  __typename?: 'ReportType';
  id: string;
  content?: Maybe<string>;
  space?: Maybe<Project>;
  dateStart?: Maybe<string>;
  dateEnd?: Maybe<string>;
}

export interface Stats {
  __typename?: 'Stats';
  teamTasks?: Maybe<Task[]>;
}
