import type { DateTime, Maybe } from './common';
import type { File } from './file';
import type { Message } from './message';
import type { Project } from './project';
import type { User } from './user';
import type { WallType } from './wall';

/** A task column (state) of a space. */
export interface StateType {
  __typename?: 'StateType';
  id: string;
  /** The column's name. */
  value?: Maybe<string>;
  /** Order from the left. */
  position?: Maybe<number>;
  /** Icon index 1 to 12 (see `colorsIcon`). */
  icon?: Maybe<number>;
  color?: Maybe<string>;
  date?: Maybe<DateTime>;
  tasks?: Maybe<Task[]>;
  users?: Maybe<User[]>;
  /** Client only, while the board lays the column out. */
  ids?: string[];
  /** Client only, while the board lays the column out. */
  empty?: boolean;
}

export interface Length {
  __typename?: 'Length';
  minutes?: Maybe<number>;
  hours?: Maybe<number>;
  days?: Maybe<number>;
  weeks?: Maybe<number>;
}

export type LengthInput = Omit<Length, '__typename'>;

export interface TrackingTime {
  __typename?: 'TrackingTime';
  id: string;
  /** Seconds. */
  duration?: Maybe<number>;
  startTime?: Maybe<DateTime>;
  description?: Maybe<string>;
  user?: Maybe<User>;
  createdAt?: Maybe<DateTime>;
}

export type TimeEntry = TrackingTime;

export interface Tag {
  __typename?: 'Tag';
  id: string;
  name?: Maybe<string>;
  /** One of the tag background colours (`rcolorTags`). */
  color?: Maybe<string>;
  isSprint?: Maybe<boolean>;
  project?: Maybe<Project>;
  tasks?: Maybe<Task[]>;
}

export type GithubLinkType = 'PR' | 'COMMIT';

export interface GithubLink {
  __typename?: 'GithubLink';
  id: string;
  type?: Maybe<GithubLinkType>;
  githubId?: Maybe<string>;
  number?: Maybe<number>;
  title?: Maybe<string>;
  url?: Maybe<string>;
  branch?: Maybe<string>;
  state?: Maybe<string>;
  metadata?: unknown;
  createdAt?: Maybe<DateTime>;
}

export interface GithubRepository {
  __typename?: 'GithubRepository';
  id: string;
  fullName?: Maybe<string>;
  htmlUrl?: Maybe<string>;
  project?: Maybe<Pick<Project, 'id' | 'name' | '__typename'>>;
}

export interface GithubInstallation {
  __typename?: 'GithubInstallation';
  id: string;
  installationId?: Maybe<number>;
  accountLogin?: Maybe<string>;
  accountId?: Maybe<string>;
  targetType?: Maybe<string>;
  syncPrStatus?: Maybe<boolean>;
  autoLinkByTaskId?: Maybe<boolean>;
  createTasksFromIssues?: Maybe<boolean>;
  issuesProjectId?: Maybe<string>;
  repositories?: Maybe<GithubRepository[]>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export interface Task {
  __typename?: 'Task';
  id: string;
  /** Human task code: space key and number. */
  idCode?: Maybe<string>;
  name?: Maybe<string>;
  description?: Maybe<string>;
  color?: Maybe<string>;
  logo?: Maybe<string>;
  letter?: Maybe<string>;
  cover?: Maybe<string>;
  priority?: Maybe<number>;
  deadline?: Maybe<DateTime>;
  completedAt?: Maybe<DateTime>;
  stateProject?: Maybe<StateType>;
  positionSection?: Maybe<number>;
  positionAsignee?: Maybe<number>;
  positionDuedate?: Maybe<number>;
  /** Order among the parent's subtasks; 0 means not placed. */
  userPosition?: Maybe<number>;
  users?: Maybe<User[]>;
  followers?: Maybe<User[]>;
  author?: Maybe<User>;
  tags?: Maybe<Tag[]>;
  sprint?: Maybe<Tag>;
  parentTask?: Maybe<Task>;
  subtasks?: Maybe<Task[]>;
  project?: Maybe<Project>;
  files?: Maybe<File[]>;
  messages?: Maybe<Message[]>;
  unread?: Maybe<number>;
  lastMessage?: Maybe<DateTime>;
  updated?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  createdAt?: Maybe<DateTime>;
  length?: Maybe<Length>;
  recurrentFrequency?: Maybe<string>;
  recurrentAmount?: Maybe<number>;
  trackingTimes?: Maybe<TrackingTime[]>;
  /** Seconds, summed in the client from the time entries. */
  totalTrackedTime?: Maybe<number>;
  githubLinks?: Maybe<GithubLink[]>;
  wall?: Maybe<WallType>;
  yjsState?: Maybe<Uint8Array>;
  /** Client only: route of the task's screen, carried by provisional answers. */
  route?: Maybe<string>;
  /** Client only: the column record, carried by provisional answers. */
  state?: Maybe<StateType>;
  /** Client only: the unsaved draft of a new task has changes. */
  isUpdated?: boolean;
}

/** Task grouping → the position field that orders tasks within a group. */
export const PositionTask = {
  section: 'positionSection',
  assignee: 'positionAsignee',
  duedate: 'positionDuedate',
} as const satisfies Record<string, keyof Task>;

export type TaskGrouping = keyof typeof PositionTask;
