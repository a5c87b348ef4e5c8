import { ScreenPlaceholder } from '@/components/AppScreens/ScreenPlaceholder';
import { AiChatView } from '@/components/Chats/ai/AiChatView';
import { useChatData } from '@/hooks/chats';

/** A chat in the slide-bar: conversations with the assistant are usable here in full. */
export function SlideChat({ chatId }: { chatId: string }) {
  const { chat } = useChatData(chatId);
  if (chat?.type === 'ai') return <AiChatView key={chat.id} chat={chat} />;
  return <ScreenPlaceholder screen="small-chat" titleKey="general.chat" fallback="Chat" detail={chatId} />;
}
