import type { DateTime, Maybe } from './common';
import type { Team } from './team';

export interface Setting {
  __typename?: 'Setting';
  id: string;
  name?: Maybe<string>;
  active?: Maybe<boolean>;
  user?: Maybe<User>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

export interface OnboardingChecklist {
  __typename?: 'OnboardingChecklist';
  learnBasics?: Maybe<boolean>;
  inviteTeam?: Maybe<boolean>;
  joinCommunity?: Maybe<boolean>;
  checkoutAiAgents?: Maybe<boolean>;
  askAiForHelp?: Maybe<boolean>;
  downloadApp?: Maybe<boolean>;
  personalizePlatform?: Maybe<boolean>;
  dismissed?: Maybe<boolean>;
}

export type OnboardingChecklistInput = Omit<OnboardingChecklist, '__typename'>;

export type UserLanguage = 'en' | 'es' | 'fr' | 'it' | 'pt' | 'de' | 'vi' | 'ja' | 'ko' | 'cs';

export interface User {
  __typename?: 'User';
  id: string;
  email?: Maybe<string>;
  firstname?: Maybe<string>;
  lastname?: Maybe<string>;
  description?: Maybe<string>;
  linkedin?: Maybe<string>;
  profileImg?: Maybe<string>;
  /** Registration completed; invited users who have not registered are false. */
  isAuth?: Maybe<boolean>;
  /** Signed in before; false during the first session after sign-up. */
  logged?: Maybe<boolean>;
  /** `google`, `apple`, or another value for e-mail and password. */
  login?: Maybe<string>;
  role?: Maybe<string>;
  language?: Maybe<string>;
  /** Sidebar theme identifier; absent means `default`. */
  theme?: Maybe<string>;
  dark?: Maybe<boolean>;
  deviceId?: Maybe<string>;
  browserId?: Maybe<string>;
  connection?: Maybe<string>;
  settings?: Maybe<Setting[]>;
  team?: Maybe<Team>;
  onboardingChecklist?: Maybe<OnboardingChecklist>;
  createdAt?: Maybe<DateTime>;
  updatedAt?: Maybe<DateTime>;
}

/** Preferences that are off until the user turns them on; all others default to on. */
const SETTINGS_OFF_BY_DEFAULT: ReadonlySet<string> = new Set(['darkmode', 'consults', 'brisklaners', 'task-updates']);

export interface SettingState {
  name: string;
  active: boolean;
}

/**
 * The user's stored preference `name`, or its default when the user never
 * set it. Notification preferences are named `<channel>` or
 * `<channel>_<option>` for the channels desktop, email and mobile.
 */
export function getStateSetting(
  settings: ReadonlyArray<Maybe<Setting>> | null | undefined,
  name: string,
): Setting | SettingState {
  const stored = settings?.find((setting) => setting?.name === name);
  if (stored) return stored;
  return { name, active: !SETTINGS_OFF_BY_DEFAULT.has(name) };
}
