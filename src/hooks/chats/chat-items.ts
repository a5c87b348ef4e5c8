import { colorsIcon, type ChatItemType, type ChatKind } from '@/js/types';

/** The cached records each chat kind is built from, as the chat-list queries select them. */
export interface RawChat {
  __typename?: string;
  id: string;
  name?: string | null;
  logo?: string | null;
  cover?: string | null;
  color?: string | null;
  unread?: number | null;
  updated?: string | null;
  updatedAt?: string | null;
  lastMessage?: string | null;
  createdAt?: string | null;
  isPersonal?: boolean | null;
  stateProject?: { icon?: number | null } | null;
  project?: ChatItemType['project'] | { id: string } | null;
  author?: { firstname?: string | null } | null;
  users?: unknown;
}

export interface ChatSources {
  privats?: readonly RawChat[] | null;
  spaces?: readonly RawChat[] | null;
  tasks?: readonly RawChat[] | null;
  ai?: readonly RawChat[] | null;
  meetingrooms?: readonly RawChat[] | null;
}

export interface ChatItemOptions {
  /** "AI Chat {{date}}" in the user's language, for conversations without a name. */
  aiChatName: (createdAt: string | null | undefined) => string;
  /** "Meeting with " and the author's first name, for rooms without a name. */
  meetingName: (authorFirstname: string | null | undefined) => string;
  aiLogo?: string;
  /** The full cached space record of a task or room, when the space list has it. */
  resolveProject?: (project: RawChat['project']) => ChatItemType['project'] | null | undefined;
}

/** A task is a chat once someone has written in it after its creation. */
export function isTaskChat(task: RawChat): boolean {
  return !!task.lastMessage && task.lastMessage !== task.createdAt;
}

const stateColor = (task: RawChat) => colorsIcon(task.stateProject?.icon ?? 0);

function projectOf(record: RawChat, options: ChatItemOptions): ChatItemType['project'] | undefined {
  if (!record.project) return undefined;
  return (options.resolveProject?.(record.project) ?? record.project) as ChatItemType['project'];
}

/** Each source turned into chat entries, in the list's source order: private, space, task, AI, room. */
export function buildChatItems(sources: ChatSources, options: ChatItemOptions): ChatItemType[] {
  const privats = (sources.privats ?? []).map((p): ChatItemType => ({
    id: p.id,
    name: p.name ?? '',
    logo: p.logo,
    type: 'private',
    unread: p.unread ?? 0,
    update: p.updated,
    lastMessage: p.lastMessage,
    isOptimistic: !p.__typename,
  }));
  const spaces = (sources.spaces ?? [])
    .filter((s) => !s.isPersonal)
    .map((s): ChatItemType => ({
      id: s.id,
      name: s.name ?? '',
      logo: s.logo,
      color: s.color,
      type: 'space',
      unread: s.unread ?? 0,
      update: s.updated,
      lastMessage: s.lastMessage,
      isOptimistic: !s.__typename,
    }));
  const tasks = (sources.tasks ?? []).filter(isTaskChat).map((t): ChatItemType => ({
    id: t.id,
    name: t.name ?? '',
    logo: t.cover,
    color: stateColor(t),
    type: 'task',
    unread: t.unread ?? 0,
    update: t.updated,
    lastMessage: t.lastMessage,
    project: projectOf(t, options),
    isOptimistic: !t.__typename,
  }));
  const ai = (sources.ai ?? []).map((c): ChatItemType => ({
    id: c.id,
    name: c.name || options.aiChatName(c.createdAt),
    logo: options.aiLogo,
    type: 'ai',
    unread: 0,
    update: c.updatedAt ?? c.lastMessage ?? c.createdAt,
    lastMessage: c.lastMessage ?? c.createdAt,
    isOptimistic: !c.__typename,
  }));
  const rooms = (sources.meetingrooms ?? []).map((r): ChatItemType => {
    const project = projectOf(r, options);
    return {
      id: r.id,
      name: r.name || options.meetingName(r.author?.firstname),
      logo: project?.logo,
      color: project?.color,
      type: 'meetingroom',
      unread: 0,
      update: r.updated,
      lastMessage: r.lastMessage,
      created: r.createdAt,
      project,
      nameProject: project?.name,
      isPersonal: !!project?.isPersonal,
      isOptimistic: !r.__typename,
    };
  });
  return [...privats, ...spaces, ...tasks, ...ai, ...rooms];
}

const EPOCH = '1970-01-01T00:00:00.000Z';

/** Newest `lastMessage` first; a missing time is the oldest; ties keep their order. */
export function sortByLastMessage<T extends { lastMessage?: string | null }>(chats: readonly T[]): T[] {
  // Array.prototype.sort is stable, which keeps the source order of equal times.
  return [...chats].sort((a, b) => {
    const x = a.lastMessage || EPOCH;
    const y = b.lastMessage || EPOCH;
    return x < y ? 1 : x > y ? -1 : 0;
  });
}

const KIND_BY_TYPENAME: Record<string, ChatKind> = {
  Privat: 'private',
  Project: 'space',
  Task: 'task',
  Meetingroom: 'meetingroom',
};

/** One cached record of any chat kind as a chat entry; null for no record. */
export function convertToChatItem(
  record: RawChat | null | undefined,
  options: Pick<ChatItemOptions, 'meetingName'>,
): ChatItemType | null {
  if (!record) return null;
  const type = KIND_BY_TYPENAME[record.__typename ?? ''] ?? 'ai';
  const name = type === 'meetingroom' && !record.name ? options.meetingName(record.author?.firstname) : (record.name ?? '');
  return {
    id: record.id,
    name,
    logo: record.logo,
    type,
    color: type === 'task' ? stateColor(record) : record.color,
    created: record.createdAt,
    update: record.updatedAt,
    unread: record.unread ?? undefined,
    project: record.project as ChatItemType['project'],
    lastMessage: record.lastMessage,
    isOptimistic: !record.__typename,
  };
}
