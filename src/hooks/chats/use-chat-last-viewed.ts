import { useCallback } from 'react';
import { useApolloClient, useMutation } from '@apollo/client/react';
import { LAST_VIEWED } from '@/js/queries';
import { mapChatType, type ChatKind } from '@/js/types';
import { updateLastViewedCache } from '@/utils/cache-utils';
import { calculateUnreadCounts } from './unread';
import { setNotificationFavicon } from './unread-signals';

type ViewedChat = { project?: string; privat?: string; task?: string; meetingroom?: string };

/** Marks a chat as viewed now: its unread count drops to 0 at once, then the total follows. */
export function useChatLastViewed() {
  const client = useApolloClient();
  const [mutate] = useMutation<{ lastViewed: boolean }, ViewedChat>(LAST_VIEWED);
  const lastViewed = useCallback(
    (kind: ChatKind, id: string, activeChatId?: string | null) => {
      const argument = mapChatType(kind);
      if (argument === 'ai') return;
      const variables: ViewedChat = { [argument]: id };
      updateLastViewedCache(client, variables);
      setNotificationFavicon(calculateUnreadCounts(client, activeChatId));
      mutate({ variables, optimisticResponse: { lastViewed: true } }).catch((error: unknown) =>
        console.warn('Could not mark the chat as read:', error),
      );
    },
    [client, mutate],
  );
  return { lastViewed };
}
