import { describe, expect, it, vi } from 'vitest';
import { ApolloClient, ApolloLink, Observable } from '@apollo/client';
import { GET_MESSAGES } from '@/js/queries';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { updateMessageCache } from '@/utils/cache-utils';
import { fetchOlderPage, joinOlderPages, olderPagesOf, PAGE_SIZE } from './older-pages';

const hex = (n: number) => n.toString(16).padStart(24, '0');
const SPACE = hex(5);
const chat = { project: SPACE };
const message = (n: number, body = `Message ${n}`) => ({
  __typename: 'Message',
  id: hex(n),
  body,
  type: 'text',
  author: { __typename: 'User', id: hex(9) },
  file: null,
  createdAt: new Date(Date.UTC(2026, 0, 1, 0, 0, n)).toISOString(),
  privat: null,
  project: { __typename: 'Project', id: SPACE },
  task: null,
  meetingroom: null,
  entities: [],
  reactions: [],
  parent: null,
  replies: [],
});

/** A chat of `total` messages, newest first, served as the service pages them; `fail` refuses. */
function serviceOf(total: number, fail = () => false) {
  const history = Array.from({ length: total }, (_, i) => message(total - i));
  const asked: number[] = [];
  const link = new ApolloLink(
    (operation) =>
      new Observable((observer) => {
        const first = Number(operation.variables.first ?? 0);
        asked.push(first);
        setTimeout(() => {
          if (fail()) observer.error(new Error('offline'));
          else {
            observer.next({ data: { getMessages: history.slice(first, first + PAGE_SIZE) } });
            observer.complete();
          }
        }, 0);
      }),
  );
  return { client: new ApolloClient({ cache: createCache(), link }), asked };
}

const ids = (messages: readonly { id: string }[]) => messages.map((m) => Number.parseInt(m.id, 16));

describe('older message pages', () => {
  it('ask after everything held, follow their messages in the cache, and stop at a short page', async () => {
    const { client, asked } = serviceOf(50);
    const leave = joinOlderPages(chat, () => {});
    await fetchOlderPage(client, chat, PAGE_SIZE);
    // A message that arrived meanwhile counts among the held ones.
    await fetchOlderPage(client, chat, PAGE_SIZE + 1);
    expect(asked).toEqual([20, 41]);
    expect(ids(olderPagesOf(chat).messages)).toEqual([
      ...Array.from({ length: 20 }, (_, i) => 30 - i),
      ...[9, 8, 7, 6, 5, 4, 3, 2, 1],
    ]);
    expect(olderPagesOf(chat).hasMore).toBe(false);
    await fetchOlderPage(client, chat, PAGE_SIZE);
    expect(asked).toHaveLength(2);

    client.cache.modify({ id: `Message:${hex(3)}`, fields: { body: () => 'Edited' } });
    await vi.waitFor(() => expect(olderPagesOf(chat).messages.find((m) => m.id === hex(3))?.body).toBe('Edited'));

    // News goes to the newest list only.
    client.writeQuery({ query: GET_MESSAGES, variables: chat, data: { getMessages: [message(50)] } });
    updateMessageCache(client, message(51));
    const newest = client.readQuery<{ getMessages: { id: string }[] }>({ query: GET_MESSAGES, variables: chat });
    expect(ids(newest?.getMessages ?? [])).toEqual([51, 50]);
    expect(olderPagesOf(chat).messages).toHaveLength(29);

    // The last one to leave drops the pages: the chat opened again starts from its newest page.
    leave();
    expect(olderPagesOf(chat).messages).toEqual([]);
  });

  it('a failed page ends paging', async () => {
    const { client, asked } = serviceOf(100, () => true);
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const leave = joinOlderPages(chat, () => {});
    await fetchOlderPage(client, chat, PAGE_SIZE);
    await fetchOlderPage(client, chat, PAGE_SIZE);
    expect(asked).toEqual([20]);
    expect(olderPagesOf(chat)).toMatchObject({ hasMore: false, fetching: false, messages: [] });
    expect(error).toHaveBeenCalled();
    leave();
  });
});
