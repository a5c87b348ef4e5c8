import type { Message, User } from '@/js/types';

/** Messages that report activity: filed, but never announced. */
const ACTIVITY = 'Activity';

export interface MessageEventPlan {
  /** Play the message sound and show the toast. */
  announce: boolean;
  /** Ask for the deferred unread recount. */
  recount: boolean;
}

/**
 * What a live message does beyond filing it: others' messages ring and show a toast, the
 * user's own (from another device) and activity lines stay quiet, and a message the cache
 * already held is a change (an edit), not news.
 */
export function planMessageEvent(
  message: Pick<Message, 'type' | 'author'>,
  currentUserId: string | null | undefined,
  alreadyHeld: boolean,
): MessageEventPlan {
  if (message.type === ACTIVITY || alreadyHeld) return { announce: false, recount: false };
  if (message.author?.id && message.author.id === currentUserId) return { announce: false, recount: false };
  return { announce: true, recount: true };
}

export const ASSISTANT_NAME = 'Brisklane Brain';

/** Who a toast names: the assistant for AI answers and authors without a name. */
export function authorName(
  message: Pick<Message, 'type'>,
  author: Pick<User, 'firstname' | 'lastname'> | null | undefined,
): string {
  if (message.type === 'ai' || (!author?.firstname && !author?.lastname)) return ASSISTANT_NAME;
  return `${author.firstname ?? ''} ${author.lastname ?? ''}`;
}

/** The chat a toast opens: the first of private chat, task, space, meeting room. */
export function chatIdOf(message: Pick<Message, 'privat' | 'task' | 'project' | 'meetingroom'>): string | undefined {
  return message.privat?.id ?? message.task?.id ?? message.project?.id ?? message.meetingroom?.id ?? undefined;
}
