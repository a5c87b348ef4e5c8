import { isReference, type FieldPolicy, type Reference, type TypePolicies } from '@apollo/client';

type ListItem = Reference | { id?: unknown } | null | undefined;

function identityOf(item: ListItem): string | undefined {
  if (isReference(item)) return item.__ref;
  const id = (item as { id?: unknown } | null | undefined)?.id;
  return id === undefined || id === null ? undefined : String(id);
}

/**
 * Every page of one list lands in one cached list: incoming items whose identity is not
 * yet there are appended; items already cached keep their place and content.
 */
export function appendIfAbsent(existing: readonly ListItem[] | undefined, incoming: readonly ListItem[]): ListItem[] {
  const merged = existing ? existing.slice() : [];
  const seen = new Set<string>();
  for (const item of merged) {
    const id = identityOf(item);
    if (id !== undefined) seen.add(id);
  }
  for (const item of incoming) {
    const id = identityOf(item);
    if (id !== undefined) {
      if (seen.has(id)) continue;
      seen.add(id);
    }
    merged.push(item);
  }
  return merged;
}

const appendingList = (keyArgs: string[]): FieldPolicy<ListItem[]> => ({
  keyArgs,
  merge: (existing, incoming) => appendIfAbsent(existing, incoming),
});

export const typePolicies: TypePolicies = {
  Query: {
    fields: {
      getNotifications: appendingList(['project']),
      // Each older page keeps a list of its own (`first`), so filing one never re-reads the rest.
      getMessages: appendingList(['project', 'task', 'privat', 'meetingroom', 'first']),
      getFiles: appendingList(['project', 'task', 'privat', 'folder', 'category', 'portfolio']),
      // The service's list of a conversation is whole: it replaces what was held.
      getAiMessages: {
        keyArgs: ['aiconversation'],
        merge: (_existing: unknown, incoming: unknown) => incoming,
      },
      // The caller's calendar accounts and calendars come whole: they replace what was held.
      getCalendarAccounts: { merge: (_existing: unknown, incoming: unknown) => incoming },
      getCalendars: { merge: (_existing: unknown, incoming: unknown) => incoming },
      // A new page of a column replaces it; paging arguments never split the list.
      getTasksNew: {
        keyArgs: ['project', 'stateProject', 'assignees', 'duedate'],
        merge: (_existing: unknown, incoming: unknown) => incoming,
      },
    },
  },
};
