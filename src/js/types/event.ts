import type { DateTime, Maybe } from './common';
import type { Meetingroom } from './meeting';
import type { Project } from './project';
import type { Team } from './team';
import type { User } from './user';

/** `Meeting` has a meeting room; `Event` does not. */
export type EventKind = 'Meeting' | 'Event';

/** Repetition of an event; empty for none. */
export type EventRecurrence = 'Daily' | 'Weekly' | 'Weekdays' | 'Monthly' | '';

/** GraphQL type `Event`. */
export interface EventType {
  __typename?: 'Event';
  id: string;
  title?: Maybe<string>;
  description?: Maybe<string>;
  startDate?: Maybe<DateTime>;
  endDate?: Maybe<DateTime>;
  type?: Maybe<EventKind | (string & {})>;
  recurring?: Maybe<EventRecurrence | (string & {})>;
  meet?: Maybe<Meetingroom>;
  author?: Maybe<User>;
  usersInvited?: Maybe<User[]>;
  usersAccepted?: Maybe<User[]>;
  usersRejected?: Maybe<User[]>;
  location?: Maybe<string>;
  calendar?: Maybe<string>;
  project?: Maybe<Project>;
  team?: Maybe<Team>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
  /** Client only: e-mail addresses of invited guests, as sent with the event. */
  guests?: Maybe<string[]>;
  /** Client only: one expanded occurrence of a recurring event. */
  date?: Date | string;
  start?: Date | string;
  end?: Date | string;
  day?: number | string;
  week?: number | string;
  month?: number | string;
}

/** An entry of an external or task calendar. */
export interface EventCalendar {
  __typename?: 'EventCalendar';
  title?: Maybe<string>;
  description?: Maybe<string>;
  recurring?: Maybe<string>;
  start?: Maybe<string>;
  end?: Maybe<string>;
  startDate?: Maybe<string>;
  endDate?: Maybe<string>;
  type?: Maybe<string>;
  project?: Maybe<Project>;
  day?: number | string;
  week?: number | string;
  month?: number | string;
  location?: Maybe<string>;
  calendar?: Maybe<string>;
}

export interface CalendarAccount {
  __typename?: 'CalendarAccount';
  id: string;
  type?: Maybe<'google' | 'feature' | (string & {})>;
  email?: Maybe<string>;
  name?: Maybe<string>;
  picture?: Maybe<string>;
  feature?: Maybe<'tasks' | 'meetings' | (string & {})>;
  active?: Maybe<boolean>;
  /** Why the last import of the account's calendars failed. */
  error?: Maybe<string>;
}

/** A synchronised external calendar. Its access token stays with the service. */
export interface Calendar {
  __typename?: 'Calendar';
  id: string;
  selected?: Maybe<boolean>;
  account?: Maybe<string>;
  googleid?: Maybe<string>;
  title?: Maybe<string>;
  summary?: Maybe<string>;
  description?: Maybe<string>;
  backgroundColor?: Maybe<string>;
  synced?: Maybe<CalendarAccount>;
}
