import type { ApolloClient } from '@apollo/client';
import { GET_MESSAGES } from '@/js/queries';
import type { Message } from '@/js/types';

// Older pages of a chat are cached each under its own `first`, apart from the newest list that
// live messages go into. Filing a page then wakes only that page's watcher: with one list for
// the whole history, every page made the cache re-read all held messages for every watcher.

/** Older messages are asked this many at a time. */
export const PAGE_SIZE = 20;

export interface OlderPages {
  /** The messages of the older pages, newest first, as the service sent them. */
  messages: readonly Message[];
  fetching: boolean;
  /** False once a page came back short or failed. */
  hasMore: boolean;
}

type ChatVariables = Record<string, string>;

interface Page {
  messages: readonly Message[];
  stop(): void;
}

interface Entry {
  users: number;
  pages: Page[];
  state: OlderPages;
  listeners: Set<() => void>;
  disposed: boolean;
}

const NO_PAGES: OlderPages = { messages: [], fetching: false, hasMore: true };
const entries = new Map<string, Entry>();

const keyOf = (variables: ChatVariables) => JSON.stringify(variables);

function publish(entry: Entry, change: Partial<OlderPages>) {
  const messages = 'messages' in change ? change.messages! : entry.state.messages;
  entry.state = { ...entry.state, ...change, messages };
  for (const listener of entry.listeners) listener();
}

const joined = (pages: readonly Page[]) => pages.flatMap((page) => page.messages);

/**
 * Joins the older pages of one chat; the last user to leave drops them, so a chat opened again
 * starts from its newest page.
 */
export function joinOlderPages(variables: ChatVariables, listener: () => void): () => void {
  const key = keyOf(variables);
  let entry = entries.get(key);
  if (!entry) {
    entry = { users: 0, pages: [], state: NO_PAGES, listeners: new Set(), disposed: false };
    entries.set(key, entry);
  }
  const joinedEntry = entry;
  joinedEntry.users += 1;
  joinedEntry.listeners.add(listener);
  return () => {
    joinedEntry.listeners.delete(listener);
    joinedEntry.users -= 1;
    if (joinedEntry.users > 0) return;
    joinedEntry.disposed = true;
    for (const page of joinedEntry.pages) page.stop();
    entries.delete(key);
  };
}

/** What is held of the chat's older pages. */
export function olderPagesOf(variables: ChatVariables): OlderPages {
  return entries.get(keyOf(variables))?.state ?? NO_PAGES;
}

/**
 * Asks for the next older page after the `newest` messages of the chat's own list and the
 * older pages already held, then follows that page in the cache (reactions, edits, deletions).
 * Does nothing while a page is on its way or after the last one. A failure ends paging.
 */
export async function fetchOlderPage(client: ApolloClient, variables: ChatVariables, newest: number): Promise<void> {
  const entry = entries.get(keyOf(variables));
  if (!entry || entry.state.fetching || !entry.state.hasMore) return;
  // The service counts from the newest message: `first` is how many the client holds.
  const first = newest + entry.pages.length * PAGE_SIZE;
  publish(entry, { fetching: true });
  try {
    const result = await client.query<{ getMessages: Message[] | null }>({
      query: GET_MESSAGES,
      variables: { ...variables, first },
      fetchPolicy: 'network-only',
    });
    if (entry.disposed) return;
    const messages = (result.data?.getMessages ?? []).filter(Boolean);
    const page: Page = { messages, stop: () => {} };
    const watcher = client
      .watchQuery<{ getMessages: Message[] | null }>({
        query: GET_MESSAGES,
        variables: { ...variables, first },
        fetchPolicy: 'cache-only',
      })
      .subscribe(({ data }) => {
        const held = (data as { getMessages?: Message[] | null } | undefined)?.getMessages;
        if (!held || held === page.messages || entry.disposed) return;
        page.messages = held.filter(Boolean);
        publish(entry, { messages: joined(entry.pages) });
      });
    page.stop = () => watcher.unsubscribe();
    entry.pages.push(page);
    publish(entry, { messages: joined(entry.pages), fetching: false, hasMore: messages.length === PAGE_SIZE });
  } catch (error) {
    console.error('Loading older messages failed:', error);
    if (!entry.disposed) publish(entry, { fetching: false, hasMore: false });
  }
}
