import type { Maybe } from './common';

/** A search hit. */
export interface SearchType {
  __typename?: 'SearchType';
  id: string;
  /** `Task`, `Message`, `Workspace`, `File`, `Project`, `Privat` and similar. */
  type?: Maybe<string>;
  logo?: Maybe<string>;
  color?: Maybe<string>;
  title?: Maybe<string>;
  emoji?: Maybe<string>;
  createdAt?: Maybe<string>;
  description?: Maybe<string>;
  /** The space's id. */
  project?: Maybe<string>;
  projectTitle?: Maybe<string>;
  projectLogo?: Maybe<string>;
  projectColor?: Maybe<string>;
  messageId?: Maybe<string>;
  messageType?: Maybe<string>;
  link?: Maybe<string>;
}
