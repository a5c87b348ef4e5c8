import type { Maybe } from './common';
import type { Privat, Project } from './project';
import type { Task } from './task';

/** Conversation kinds of the chat list ("project" is accepted but no list produces it). */
export type ChatKind = 'task' | 'space' | 'project' | 'private' | 'ai' | 'meetingroom';

/** Operation argument that carries a chat's id. */
export type ChatArgument = 'project' | 'task' | 'privat' | 'ai' | 'meetingroom';

const CHAT_ARGUMENTS: Readonly<Record<ChatKind, ChatArgument>> = {
  space: 'project',
  project: 'project',
  task: 'task',
  private: 'privat',
  ai: 'ai',
  meetingroom: 'meetingroom',
};

/** The operation argument naming a chat of the given kind. */
export function mapChatType(kind: ChatKind): ChatArgument {
  return CHAT_ARGUMENTS[kind];
}

/** One entry of a chat list, for every conversation kind. */
export interface ChatItemType {
  /** Id of the underlying record; chats are looked up by id alone, across kinds. */
  id: string;
  name: string;
  logo?: Maybe<string>;
  /** Meeting rooms: the room's space is the personal space. */
  isPersonal?: boolean;
  /** Meeting rooms: the room's space name. */
  nameProject?: Maybe<string>;
  type: ChatKind;
  /** Avatar background when there is no logo. */
  color?: Maybe<string>;
  /** Creation time (meeting rooms). */
  created?: Maybe<string>;
  /** When the current user last viewed the chat. */
  update?: Maybe<string>;
  unread?: number;
  /** Time of the latest message, ISO-8601. */
  lastMessage?: Maybe<string>;
  project?: Maybe<Pick<Project, 'id' | 'name' | 'isPersonal' | 'logo' | 'color' | 'users'>>;
  /** The record has no type name yet: a provisional placeholder. */
  isOptimistic?: boolean;
}

/** Header of an open chat. */
export interface ChatInfoType {
  id: string;
  logo?: Maybe<string>;
  color?: Maybe<string>;
  letter?: Maybe<string>;
  name?: Maybe<string>;
  updated?: Maybe<string>;
  privat?: Maybe<Privat>;
  project?: Maybe<Project>;
  task?: Maybe<Task>;
}

/** The chat reference of a chat-scoped operation: at most one is set. */
export interface ChatValues {
  project?: string;
  privat?: string;
  task?: string;
  meetingroom?: string;
  folder?: string;
  ai?: string;
  recent?: string;
}
