import type { File as FileRecord, Project, Task, User, WallType } from '@/js/types';

export type MentionType = 'user' | 'task' | 'space' | 'doc' | 'file' | 'ai';

/** One entry of the "@" and "#" menus. */
export interface MentionItem {
  id: string;
  title: string;
  type: MentionType;
  data?: unknown;
  group?: string;
  subtext?: string;
}

export const BRAIN_ITEM: MentionItem = { id: 'brain', title: 'Brain', type: 'ai', group: 'AI', subtext: 'Ask Brisklane AI' };
const MAX_PER_GROUP = 3;

/** Every person, task, space, document and file that can be mentioned, in that order. */
export function createMentionItems(
  users: readonly User[] = [],
  tasks: readonly Task[] = [],
  spaces: readonly Project[] = [],
  docs: readonly WallType[] = [],
  files: readonly FileRecord[] = [],
): MentionItem[] {
  const spaceName = (id: string | undefined) => spaces.find((space) => space.id === id)?.name ?? undefined;
  return [
    ...users
      .filter((user) => user.firstname && user.lastname)
      .map((user) => ({
        id: user.id,
        title: `${user.firstname} ${user.lastname}`,
        type: 'user' as const,
        data: user,
        group: 'People',
        subtext: user.email ?? undefined,
      })),
    ...tasks
      .filter((task) => task.name)
      .map((task) => ({
        id: task.id,
        title: task.name ?? '',
        type: 'task' as const,
        data: task,
        group: 'Tasks',
        subtext: task.idCode || task.project?.name || spaceName(task.project?.id),
      })),
    ...spaces
      .filter((space) => space.name && !space.isPersonal)
      .map((space) => ({
        id: space.id,
        title: space.name ?? '',
        type: 'space' as const,
        data: space,
        group: 'Spaces',
        subtext: space.users ? `${space.users.length} members` : undefined,
      })),
    ...docs
      .filter((doc) => doc.title)
      .map((doc) => ({
        id: doc.id,
        title: doc.title ?? '',
        type: 'doc' as const,
        data: doc,
        group: 'Docs',
        subtext: doc.project?.name || spaceName(doc.project?.id),
      })),
    ...files
      .filter((file) => file.name)
      .map((file) => ({
        id: file.id,
        title: file.name ?? '',
        type: 'file' as const,
        data: file,
        group: 'Files',
        subtext: file.project?.name || spaceName(file.project?.id) || file.type || undefined,
      })),
  ];
}

/** The "@" menu offers people (and Brain when asked), the "#" menu everything else. */
export function getMentionMenuItems(
  items: readonly MentionItem[],
  filterType?: 'user' | 'content',
  includeBrain?: boolean,
): MentionItem[] {
  const all = includeBrain ? [BRAIN_ITEM, ...items] : [...items];
  if (filterType === 'user') return all.filter((item) => item.type === 'user' || item.type === 'ai');
  if (filterType === 'content') return all.filter((item) => item.type !== 'user' && item.type !== 'ai');
  return all;
}

/** The entries whose title holds the query: at most three a group (AI all), AI first. */
export function filterAndLimitMentionItems(items: readonly MentionItem[], query: string): MentionItem[] {
  const wanted = query.toLowerCase();
  const groups = new Map<string, MentionItem[]>();
  for (const item of items) {
    if (!item.title.toLowerCase().includes(wanted)) continue;
    const group = item.group ?? 'Other';
    const entries = groups.get(group) ?? [];
    if (group === 'AI' || entries.length < MAX_PER_GROUP) entries.push(item);
    groups.set(group, entries);
  }
  const ai = groups.get('AI') ?? [];
  groups.delete('AI');
  return [...ai, ...[...groups.values()].flat()];
}

interface InlineText {
  type: 'text';
  text: string;
  styles: Record<string, unknown>;
}
type Inline = InlineText | { type: string; [key: string]: unknown };

/**
 * The block's content with the typed trigger and query replaced by the chosen mention, which
 * always lands at the end of the block followed by one blank. Brain is typed as plain text.
 */
export function insertMention(content: readonly Inline[], item: Pick<MentionItem, 'id' | 'title' | 'type'>): Inline[] {
  const next = [...content];
  for (let i = next.length - 1; i >= 0; i--) {
    const entry = next[i];
    if (entry.type !== 'text') continue;
    const text = (entry as InlineText).text;
    const cut = Math.max(text.lastIndexOf('@'), text.lastIndexOf('#'));
    if (cut < 0) continue;
    const before = text.slice(0, cut);
    if (before) next[i] = { ...(entry as InlineText), text: before };
    else next.splice(i, 1);
    break;
  }
  if (item.type === 'ai') return [...next, { type: 'text', text: '@brain ', styles: {} }];
  return [
    ...next,
    { type: 'mention', props: { type: item.type, id: item.id, label: item.title } },
    { type: 'text', text: ' ', styles: {} },
  ];
}
