import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_AI_CONVERSATIONS, GET_PRIVATS } from '@/js/queries';
import { useSpaceData } from '@/hooks/spaces';
import { latestByLastMessage } from '../../dashboard-route';

interface ChatEntry {
  id: string;
  lastMessage?: string | null;
}

/** The newest chat of any kind and the newest AI conversation, from what the cache holds. */
export function useRailChats() {
  const { spaces } = useSpaceData();
  const { data: privats } = useQuery<{ getPrivats: ChatEntry[] | null }>(GET_PRIVATS, { fetchPolicy: 'cache-only' });
  const { data: ai } = useQuery<{ getAiConversations: ChatEntry[] | null }>(GET_AI_CONVERSATIONS, {
    fetchPolicy: 'cache-only',
  });
  return useMemo(() => {
    const aiChats = ai?.getAiConversations ?? [];
    const all: ChatEntry[] = [...spaces, ...(privats?.getPrivats ?? []), ...aiChats];
    return { latestChat: latestByLastMessage(all), latestAiChat: latestByLastMessage(aiChats) };
  }, [ai, privats, spaces]);
}
