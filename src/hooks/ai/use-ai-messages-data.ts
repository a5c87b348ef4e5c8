import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_AI_MESSAGES } from '@/js/queries';
import type { AiMessagesData } from './ai-records';

/** A conversation's messages, oldest first (the service and the cache hold the newest first). */
export function useAiMessagesData(chatId: string) {
  const { data, loading } = useQuery<AiMessagesData>(GET_AI_MESSAGES, { variables: { aiconversation: chatId } });
  const held = data?.getAiMessages;
  const messages = useMemo(() => [...(held ?? [])].reverse(), [held]);
  return { messages, loading: loading && !data };
}
