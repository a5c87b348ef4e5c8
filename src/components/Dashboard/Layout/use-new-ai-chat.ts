import { useCallback } from 'react';
import { useAiConversationsCreate } from '@/hooks/ai';

/** Starts a basic AI conversation and opens it full screen once the service has given it an id. */
export function useNewAiChat() {
  const { setAiConversation } = useAiConversationsCreate();
  return useCallback(() => setAiConversation({ variables: { type: 'basic' }, forceFullScreen: true }), [setAiConversation]);
}
