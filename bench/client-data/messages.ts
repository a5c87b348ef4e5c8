import { gql } from '@apollo/client';

/** A chat's message list as the chat screen asks for it (a subset of the real selection). */
export const MESSAGES_QUERY = gql`
  query GetMessages($privat: ID, $first: Int) {
    getMessages(privat: $privat, first: $first) {
      id
      body
      type
      createdAt
      author {
        id
      }
      privat {
        id
      }
      reactions {
        id
        emoji
        user {
          id
        }
      }
    }
  }
`;

const hex24 = (n: number) => n.toString(16).padStart(24, '0');

export function makeMessages(count: number, offset = 0) {
  return Array.from({ length: count }, (_, i) => {
    const n = offset + i;
    return {
      __typename: 'Message',
      id: hex24(n + 1),
      body: JSON.stringify([{ id: `b${n}`, type: 'paragraph', content: [{ type: 'text', text: `Message number ${n}` }] }]),
      type: 'text',
      createdAt: new Date(Date.UTC(2026, 0, 1) + n * 60_000).toISOString(),
      author: { __typename: 'User', id: hex24(1_000_000 + (n % 7)) },
      privat: { __typename: 'Privat', id: hex24(2_000_000) },
      reactions:
        n % 5 === 0
          ? [
              {
                __typename: 'Reaction',
                id: hex24(3_000_000 + n),
                emoji: '👍',
                user: { __typename: 'User', id: hex24(1_000_000) },
              },
            ]
          : [],
    };
  });
}

export const MESSAGE_BODY_FRAGMENT = gql`
  fragment MessageBody on Message {
    body
  }
`;
