import { useCallback, useEffect, useRef } from 'react';
import { useApolloClient } from '@apollo/client/react';
import { useParams } from '@/hooks/use-params-wrapper';
import { deferredUpdateUnreadCounts } from './unread-signals';

/**
 * The shared trailing recount of the unread figure, as a stable function; the chat open on
 * screen (route parameter `chatid`) is left out when the recount runs, not when it is asked for.
 */
export function useUnreadRecount(): () => void {
  const client = useApolloClient();
  const { chatid } = useParams();
  const openChat = useRef(chatid);
  useEffect(() => {
    openChat.current = chatid;
  });
  return useCallback(() => deferredUpdateUnreadCounts(client, () => openChat.current), [client]);
}
