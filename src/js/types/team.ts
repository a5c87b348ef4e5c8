import type { DateTime, Maybe } from './common';
import type { User } from './user';

export interface TeamOnboarding {
  __typename?: 'TeamOnboarding';
  role?: Maybe<string>;
  teamSize?: Maybe<string>;
  workType?: Maybe<string[]>;
  currentTools?: Maybe<string[]>;
  interestedFeatures?: Maybe<string[]>;
  setupWorkspace?: Maybe<boolean>;
  configureWorkspace?: Maybe<boolean>;
  /** The welcome dialog has been shown. */
  initialModal?: Maybe<boolean>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export type TeamOnboardingInput = Omit<TeamOnboarding, '__typename' | 'createdAt' | 'updatedAt'>;

export interface Team {
  __typename?: 'Team';
  id: string;
  name?: Maybe<string>;
  logo?: Maybe<string>;
  /** Sub-domain label of the team's own address. */
  url?: Maybe<string>;
  users?: Maybe<User[]>;
  invited?: Maybe<User[]>;
  author?: Maybe<User>;
  ambientAnswers?: Maybe<boolean>;
  brainMention?: Maybe<boolean>;
  reportsAi?: Maybe<boolean>;
  onboarding?: Maybe<TeamOnboarding>;
  createdAt?: Maybe<DateTime>;
}
