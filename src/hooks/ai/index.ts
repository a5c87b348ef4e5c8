export { PREVIEW_ID } from './ai-records';
export { useAiConversationsCreate } from './use-ai-conversations-create';
export { useAiConversationDelete } from './use-ai-conversation-delete';
export { useAiMessagesCreate } from './use-ai-messages-create';
export { useAiMessagesData } from './use-ai-messages-data';
export { useAiStream } from './use-ai-stream';
