import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_AI_CONVERSATIONS, GET_PRIVATS } from '@/js/queries';
import { useSpaceData } from '@/hooks/spaces';
import { latestByLastMessage } from '../../dashboard-route';

import type { User } from '@/js/types';

interface ChatEntry {
  id: string;
  name?: string | null;
  logo?: string | null;
  color?: string | null;
  lastMessage?: string | null;
  users?: User[] | null;
}

export type KnownChat = ChatEntry & { kind: 'project' | 'privat' | 'ai' };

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
    const known: KnownChat[] = [
      ...spaces.map((chat) => ({ ...chat, kind: 'project' as const })),
      ...(privats?.getPrivats ?? []).map((chat) => ({ ...chat, kind: 'privat' as const })),
      ...aiChats.map((chat) => ({ ...chat, kind: 'ai' as const })),
    ];
    return {
      latestChat: latestByLastMessage(all),
      latestAiChat: latestByLastMessage(aiChats),
      findChat: (id: string | undefined) => (id ? known.find((chat) => chat.id === id) : undefined),
    };
  }, [ai, privats, spaces]);
}
