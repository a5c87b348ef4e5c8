import { gql, type ApolloCache } from '@apollo/client';
import {
  entryHasId,
  getCache,
  hasOwn,
  idOf,
  isPlainObject,
  listHasId,
  modifyRootList,
  recordKey,
  referenceFor,
  storeRecord,
  type CacheOrClient,
  type Details,
  type InputRecord,
} from './common';

export type ChatKind = 'privat' | 'task' | 'project' | 'meetingroom';
const CHAT_KINDS: readonly ChatKind[] = ['privat', 'task', 'project', 'meetingroom'];
const CHAT_TYPENAMES: Record<ChatKind, string> = {
  privat: 'Privat',
  task: 'Task',
  project: 'Project',
  meetingroom: 'Meetingroom',
};
/** Sets fields of a cached chat record, adding them when it was stored without them. */
function writeChatFields(cache: ApolloCache, typename: string, key: string, fields: Record<string, unknown>): void {
  const names = Object.keys(fields).join(' ');
  cache.writeFragment({
    id: key,
    fragment: gql(`fragment ChatActivity on ${typename} { ${names} }`),
    data: { __typename: typename, ...fields } as never,
  });
}

/** Messages that report activity do not count as conversation. */
const SILENT_TYPES = new Set(['Activity', 'videoactivity']);

export type MessageScope = Partial<Record<ChatKind, unknown>>;

const present = (source: object | null | undefined, key: string): boolean =>
  !!source &&
  hasOwn(source, key) &&
  (source as Record<string, unknown>)[key] !== null &&
  (source as Record<string, unknown>)[key] !== undefined;

/** The chat a message belongs to: its kind and id, from the scope when given, else the message. */
export function resolveMessageChat(
  message: InputRecord,
  scope?: MessageScope | null,
): { kind: ChatKind; id: string } | undefined {
  const source: Record<string, unknown> = scope ?? message;
  const kind = CHAT_KINDS.find((candidate) => present(source, candidate) || present(message, candidate));
  if (!kind) return undefined;
  const id = idOf(source[kind]) ?? idOf(message[kind]);
  return id ? { kind, id } : undefined;
}

/**
 * Files a message: at the head of its chat's cached lists (once), among its parent's
 * replies, and as the chat's latest activity with the unread count of other authors.
 */
export function updateMessageCache(
  target: CacheOrClient,
  message: InputRecord | null | undefined,
  scope?: MessageScope | null,
  currentUserId?: string | null,
): void {
  try {
    if (!message) return;
    const chat = resolveMessageChat(message, scope);
    if (!chat) return;
    const cache = getCache(target);
    const messageId = message.id === undefined || message.id === null ? undefined : String(message.id);
    const record = { ...message, __typename: 'Message' };

    modifyRootList(cache, 'getMessages', (list, details, args) => {
      if (!hasOwn(args, chat.kind) || idOf(args[chat.kind]) !== chat.id) return list;
      // Older pages hold what the service sent for them; news goes to the chat's newest list.
      if (args.first) return list;
      const entries = list as unknown[];
      if (!messageId || listHasId(entries, messageId, details)) return list;
      const reference = storeRecord(record, details);
      return reference ? [reference, ...entries] : list;
    });

    const parentKey =
      isPlainObject(message.parent) || typeof message.parent === 'string'
        ? recordKey(cache, 'Message', idOf(message.parent))
        : undefined;
    if (parentKey && messageId) {
      cache.modify({
        id: parentKey,
        fields: {
          replies: (value: unknown, details: Details) => {
            if (!Array.isArray(value) || value.some((entry) => entryHasId(entry, messageId, details))) return value;
            const reference = referenceFor('Message', { id: messageId, createdAt: message.createdAt ?? null }, details);
            return reference ? [...value, reference] : value;
          },
        } as never,
      });
    }

    if (message.createdAt && !SILENT_TYPES.has(String(message.type))) {
      const chatKey = recordKey(cache, CHAT_TYPENAMES[chat.kind], chat.id);
      const authorId = idOf(message.author);
      const countsAsUnread = !!currentUserId && !!authorId && authorId !== String(currentUserId);
      if (chatKey) {
        let unread: unknown;
        let cached = false;
        cache.modify({
          id: chatKey,
          fields: ((value: unknown, details: { fieldName: string }) => {
            cached = true;
            if (details.fieldName === 'unread') unread = value;
            return value;
          }) as never,
        });
        if (cached) {
          const current = typeof unread === 'number' ? unread : 0;
          writeChatFields(cache, CHAT_TYPENAMES[chat.kind], chatKey, {
            lastMessage: message.createdAt,
            unread: countsAsUnread ? current + 1 : current,
          });
        }
      }
    }
  } catch (error) {
    console.error('Error updating message cache:', error);
  }
}

/** Marks a chat as read now. */
export function updateLastViewedCache(target: CacheOrClient, ids: MessageScope | null | undefined): void {
  try {
    if (!ids) return;
    const kind = CHAT_KINDS.find((candidate) => present(ids, candidate));
    if (!kind) return;
    const cache = getCache(target);
    const key = recordKey(cache, CHAT_TYPENAMES[kind], idOf(ids[kind]));
    if (!key) return;
    let cached = false;
    cache.modify({ id: key, fields: ((value: unknown) => ((cached = true), value)) as never });
    if (cached) writeChatFields(cache, CHAT_TYPENAMES[kind], key, { updated: new Date().toISOString(), unread: 0 });
  } catch (error) {
    console.error('Error updating last viewed cache:', error);
  }
}

/** Adds a reaction to its message's reactions unless it is already there. */
export function updateReactionCache(target: CacheOrClient, reaction: InputRecord | null | undefined): void {
  try {
    if (!reaction?.message) {
      console.error('updateReactionCache: Invalid reaction data - missing message', reaction);
      return;
    }
    const messageId = idOf(reaction.message);
    if (!messageId) {
      console.error('updateReactionCache: Invalid reaction data - no message ID', reaction);
      return;
    }
    const cache = getCache(target);
    const key = recordKey(cache, 'Message', messageId);
    const reactionId = idOf(reaction.id);
    if (!key || !reactionId) return;
    const { message: _message, ...withoutMessage } = reaction;
    void _message;
    cache.modify({
      id: key,
      fields: {
        reactions: (value: unknown, details: Details) => {
          if (!Array.isArray(value) || listHasId(value, reactionId, details)) return value;
          const reference = referenceFor('Reaction', withoutMessage, details);
          return reference ? [...value, reference] : value;
        },
      } as never,
    });
  } catch (error) {
    console.error('Error updating reaction cache:', error);
  }
}

/** Puts an assistant message at the head of its conversation and moves the conversation's time. */
export function updateMessageAICache(
  target: CacheOrClient,
  message: InputRecord | null | undefined,
  conversationId: string | null | undefined,
): void {
  try {
    if (!message) return;
    const cache = getCache(target);
    const messageId = idOf(message.id);
    const conversation = conversationId === null || conversationId === undefined ? undefined : String(conversationId);
    modifyRootList(cache, 'getAiMessages', (list, details, args) => {
      if (idOf(args.aiconversation) !== conversation) return list;
      const entries = list as unknown[];
      if (messageId && listHasId(entries, messageId, details)) return list;
      const reference = storeRecord({ ...message, __typename: 'MessageAi' }, details);
      return reference ? [reference, ...entries] : list;
    });
    if (!conversation || !message.createdAt) return;
    let listed = false;
    modifyRootList(cache, 'getAiConversations', (list, details) => {
      if (listHasId(list as unknown[], conversation, details)) listed = true;
      return list;
    });
    const key = recordKey(cache, 'ConversationAi', conversation);
    if (listed && key) cache.modify({ id: key, fields: { lastMessage: () => message.createdAt } as never });
  } catch (error) {
    console.error('[SET_AI_MESSAGE] Error updating cache:', error);
  }
}
