/** Page size of paged lists. */
export const ITEMS_PER_PAGE = 20;

/** Paths open to visitors without a session. */
export const ALLOWED_ROUTES = ['/mobile', '/signin', '/redirect', '/signup', '/meetingroom'] as const;

export type DashboardCategory = 'tasks' | 'files' | 'docs' | 'meets' | 'profile';

export interface CategoryInfo {
  title: string;
  /** Names the category's icon; `overview` when no category is open. */
  icon: DashboardCategory | 'overview';
}

const CATEGORIES: Readonly<Record<DashboardCategory, CategoryInfo>> = {
  tasks: { title: 'All Tasks', icon: 'tasks' },
  files: { title: 'All Files', icon: 'files' },
  docs: { title: 'All Docs', icon: 'docs' },
  meets: { title: 'All Meets', icon: 'meets' },
  profile: { title: 'Profile', icon: 'profile' },
};

const OVERVIEW: CategoryInfo = { title: 'All Overviews', icon: 'overview' };

/** Title and icon of a dashboard category; no (or an unknown) category is the overview. */
export function mapCategory(category?: string | null): CategoryInfo {
  return category && Object.prototype.hasOwnProperty.call(CATEGORIES, category)
    ? CATEGORIES[category as DashboardCategory]
    : OVERVIEW;
}
