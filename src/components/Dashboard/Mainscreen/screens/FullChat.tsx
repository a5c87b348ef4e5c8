import { ChatView } from '@/components/Chats/ChatView';
import { useChatData } from '@/hooks/chats';
import { useParams } from '@/hooks/use-params-wrapper';

/** The chat screen: the chat the route names, full screen, once its record is known. */
export default function FullChat() {
  const { chatid } = useParams();
  const { chat } = useChatData(chatid);
  if (!chat) return null;
  return <ChatView key={chat.id} chat={chat} />;
}
