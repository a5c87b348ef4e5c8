import { bench, describe } from 'vitest';
import { InMemoryCache } from '@apollo/client';
import { createCache } from '@/utils/apollo/cache/create-cache';
import { MESSAGE_BODY_FRAGMENT, MESSAGES_QUERY, makeMessages } from './messages';

// Our cache (type policies with the append-if-absent message merge) against the
// library's cache without policies, which stores each page under its own arguments.
const CHAT = { privat: '0000000000000000001e8480' };
const ALL = makeMessages(1000);
const PAGES = Array.from({ length: 20 }, (_, page) => ALL.slice(page * 50, page * 50 + 50));

const caches = {
  'brisklane policies': () => createCache(),
  'plain InMemoryCache': () => new InMemoryCache(),
};

// One-off size figure: what 1,000 messages cost as a persisted snapshot.
{
  const cache = createCache();
  cache.writeQuery({ query: MESSAGES_QUERY, variables: CHAT, data: { getMessages: ALL } });
  const chars = JSON.stringify(cache.extract()).length;
  console.log(`snapshot of 1,000 messages: ${chars} characters (${((chars / 5_242_880) * 100).toFixed(1)} % of the 5 MiB limit)`);
}

for (const [label, create] of Object.entries(caches)) {
  describe(`${label}: 1,000 messages`, () => {
    bench('write in one answer', () => {
      create().writeQuery({ query: MESSAGES_QUERY, variables: CHAT, data: { getMessages: ALL } });
    });

    bench('write as 20 pages of 50', () => {
      const cache = create();
      PAGES.forEach((page, i) =>
        cache.writeQuery({ query: MESSAGES_QUERY, variables: { ...CHAT, first: 50 * (i + 1) }, data: { getMessages: page } }),
      );
    });

    const warm = create();
    warm.writeQuery({ query: MESSAGES_QUERY, variables: CHAT, data: { getMessages: ALL } });
    bench('read, memoised', () => {
      warm.readQuery({ query: MESSAGES_QUERY, variables: CHAT });
    });

    const changing = create();
    changing.writeQuery({ query: MESSAGES_QUERY, variables: CHAT, data: { getMessages: ALL } });
    let edit = 0;
    bench('read after one message changed', () => {
      edit += 1;
      changing.writeFragment({
        id: `Message:${ALL[edit % ALL.length].id}`,
        fragment: MESSAGE_BODY_FRAGMENT,
        data: { __typename: 'Message', body: `edit ${edit}` },
      });
      changing.readQuery({ query: MESSAGES_QUERY, variables: CHAT });
    });
  });
}
