import type { ConversationAi, MessageAi } from '@/js/types';

/** The fixed id of the answer that is still streaming. */
export const PREVIEW_ID = 'preview';

export interface AiMessagesData {
  getAiMessages: MessageAi[] | null;
}
export interface AiConversationsData {
  getAiConversations: ConversationAi[] | null;
}
