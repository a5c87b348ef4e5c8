// How the dashboard reads its address: which screen, which rail entry, which space open.

export type ScreenKey = 'chats' | 'profile' | 'tasks' | 'docs' | 'files' | 'meets' | 'home';

export const PROFILE_TABS = [
  'notifications',
  'analytics',
  'reports',
  'team-settings',
  'agents',
  'members',
  'integrations',
] as const;

export type ProfileTab = 'preferences' | (typeof PROFILE_TABS)[number];

const CATEGORY_SCREENS: readonly ScreenKey[] = ['profile', 'tasks', 'docs', 'files', 'meets'];

export function isChatPath(pathname: string): boolean {
  return pathname.includes('/chats');
}

/** The screen for a route; the first rule that matches wins, anything unknown is Home. */
export function screenForRoute(pathname: string, category: string | undefined): ScreenKey {
  if (isChatPath(pathname)) return 'chats';
  return CATEGORY_SCREENS.find((screen) => screen === category) ?? 'home';
}

export function profileTabFor(id: string | undefined): ProfileTab {
  return PROFILE_TABS.find((tab) => tab === id) ?? 'preferences';
}

export type RailKey = 'overview' | 'tasks' | 'docs' | 'files' | 'meets' | 'askai' | 'chats';

export function railActiveKey(pathname: string, category: string | undefined): string {
  if (pathname.includes('/chat')) return 'chats';
  return category ?? 'overview';
}

/** A screen entry of the rail keeps the current space. */
export function railPath(project: string | undefined, category: string): string {
  return `/${project ?? 'overview'}/${category}`;
}

export function secondaryPanelShown(category: string | undefined): boolean {
  return category !== 'profile';
}

/** Only a space shown under a screen other than meetings opens in the tree. */
export function canExpandSpaces(category: string | undefined): boolean {
  return Boolean(category) && category !== 'meets';
}

export function expandedSpacesFor(project: string | undefined, category: string | undefined): string[] {
  return project && canExpandSpaces(category) ? [project] : [];
}

export type PreviewKey = 'overview' | 'tasks' | 'docs' | 'files' | 'meets' | 'chat';

export function previewKeyFor(entry: RailKey | 'quickchat'): PreviewKey {
  return entry === 'askai' || entry === 'chats' || entry === 'quickchat' ? 'chat' : entry;
}

/** What the secondary panel draws: the chat list, or the space tree under a category. */
export function panelContent(
  preview: PreviewKey | null,
  pathname: string,
  routeCategory: string | undefined,
): { kind: 'chat' } | { kind: 'spaces'; category: string | undefined } {
  if (preview === 'chat' || (!preview && isChatPath(pathname))) return { kind: 'chat' };
  if (preview) return { kind: 'spaces', category: preview === 'overview' ? undefined : preview };
  return { kind: 'spaces', category: routeCategory };
}

/** The entry written in last; ISO times compare as text, and ties keep the earlier entry. */
export function latestByLastMessage<T extends { lastMessage?: string | null }>(items: readonly T[]): T | undefined {
  let latest: T | undefined;
  for (const item of items) {
    if (!latest || (item.lastMessage ?? '') > (latest.lastMessage ?? '')) latest = item;
  }
  return latest;
}
