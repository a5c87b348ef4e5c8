import { useMemo } from 'react';
import { useQuery } from '@apollo/client/react';
import { useTranslation } from 'react-i18next';
import { GET_AI_CONVERSATIONS, GET_MEETINGROOMS, GET_PRIVATS, GET_PROJECTS, GET_TASKS_CHAT } from '@/js/queries';
import { useSpaceData } from '@/hooks/spaces';
import { buildChatItems, sortByLastMessage, type ChatItemOptions, type RawChat } from './chat-items';

export const AI_LOGO = '/images/brain.svg';

/** The chat-entry texts in the user's language. */
export function useChatItemOptions(): ChatItemOptions {
  const { t, i18n } = useTranslation('global');
  const { resolveProject } = useSpaceData();
  return useMemo(
    () => ({
      aiChatName: (createdAt) => {
        const date = createdAt
          ? new Date(createdAt).toLocaleDateString(i18n.language, { year: 'numeric', month: 'short', day: 'numeric' })
          : '';
        return t('ai_chat.ai_chat_date', 'AI Chat {{date}}', { date });
      },
      meetingName: (firstname) => t('chats.meeting_with', 'Meeting with {{name}}', { name: firstname ?? '' }),
      aiLogo: AI_LOGO,
      resolveProject: (project) => resolveProject(project) as never,
    }),
    [t, i18n.language, resolveProject],
  );
}

/** Every chat of the user, newest first, merged from the five chat sources in the cache. */
export function useChatData(chatId?: string | null) {
  const privats = useQuery<{ getPrivats: RawChat[] | null }>(GET_PRIVATS);
  const projects = useQuery<{ getProjects: RawChat[] | null }>(GET_PROJECTS);
  const tasks = useQuery<{ getTasksNew: RawChat[] | null }>(GET_TASKS_CHAT);
  const ai = useQuery<{ getAiConversations: RawChat[] | null }>(GET_AI_CONVERSATIONS);
  const rooms = useQuery<{ getMeetingrooms: RawChat[] | null }>(GET_MEETINGROOMS);
  const options = useChatItemOptions();

  // A failed source leaves its kind out; the others still show.
  const p = privats.data?.getPrivats;
  const s = projects.data?.getProjects;
  const k = tasks.data?.getTasksNew;
  const a = ai.data?.getAiConversations;
  const m = rooms.data?.getMeetingrooms;
  const allChats = useMemo(
    () => sortByLastMessage(buildChatItems({ privats: p, spaces: s, tasks: k, ai: a, meetingrooms: m }, options)),
    [p, s, k, a, m, options],
  );
  const allRawChats = useMemo(() => [...(p ?? []), ...(s ?? []), ...(k ?? []), ...(a ?? []), ...(m ?? [])], [p, s, k, a, m]);
  const chat = useMemo(() => (chatId ? allChats.find((c) => c.id === chatId) : undefined), [allChats, chatId]);
  const loading = privats.loading || projects.loading || tasks.loading || ai.loading || rooms.loading;
  return { chat, allChats, allRawChats, loading };
}
