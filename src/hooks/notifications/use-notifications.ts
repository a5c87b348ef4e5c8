import { useCallback, useEffect, useMemo, useRef } from 'react';
import { useApolloClient, useMutation, useQuery, useSubscription } from '@apollo/client/react';
import type { ApolloClient } from '@apollo/client';
import { GET_NOTIFICATIONS, MARK_NOTIFICATION, READ_NOTIFICATION, SUB_NOTIFICATION } from '@/js/queries';
import type { Notification } from '@/js/types';
import { sound } from '@/js/sounds/sound';
import { calculateUnreadCounts, setNotificationFavicon } from '@/hooks/chats';
import { NOTIFICATION_LIST_VARIABLES } from '@/hooks/chats/unread';
import { useSpaceData } from '@/hooks/spaces';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';

export const NOTIFICATIONS_PAGE_SIZE = 20;
const RECOUNT_DELAY_MS = 300;

type NotificationList = { getNotifications: Notification[] | null };

/** The list's own trailing recount: bursts of notifications recount the figure once. */
function useListRecount(client: ApolloClient): () => void {
  const pending = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(pending.current), []);
  return useCallback(() => {
    clearTimeout(pending.current);
    pending.current = setTimeout(() => setNotificationFavicon(calculateUnreadCounts(client)), RECOUNT_DELAY_MS);
  }, [client]);
}

/**
 * The user's notifications: the one cached list (first page of 20, later pages appended), its
 * live additions, and the read (all at once) and marked (one by one) states.
 */
export function useNotifications() {
  const client = useApolloClient();
  const { userId } = useCurrentUser();
  const { usersMap } = useUsers();
  const { resolveProject } = useSpaceData();
  const recount = useListRecount(client);
  const { data, loading, error, fetchMore } = useQuery<NotificationList>(GET_NOTIFICATIONS, {
    variables: NOTIFICATION_LIST_VARIABLES,
    skip: !userId,
  });
  const [sendRead] = useMutation(READ_NOTIFICATION);
  const [sendMark] = useMutation<{ markNotification: Notification | null }>(MARK_NOTIFICATION);

  // The subscription handler runs outside render and reads the latest lists from here.
  const latest = useRef({ usersMap, resolveProject, userId });
  useEffect(() => {
    latest.current = { usersMap, resolveProject, userId };
  });

  const resolve = useCallback(
    (n: Notification): Notification => {
      const author = (n.author?.id && usersMap.get(n.author.id)) || n.author;
      const project = (n.project && resolveProject(n.project)) || n.project;
      return { ...n, author, project } as Notification;
    },
    [usersMap, resolveProject],
  );

  useSubscription<{ subNotification: Notification | null }>(SUB_NOTIFICATION, {
    skip: !userId,
    onData: ({ data: event }) => {
      const raw = event.data?.subNotification;
      if (!raw) return;
      const now = latest.current;
      const author = (raw.author?.id && now.usersMap.get(raw.author.id)) || raw.author;
      dispatchToast({
        variant: 'info',
        title: [author?.firstname, author?.lastname].filter(Boolean).join(' '),
        description: raw.description ?? '',
      });
      if (author?.id && author.id === now.userId) return;
      sound('notification');
      const held = client.readQuery<NotificationList>({ query: GET_NOTIFICATIONS, variables: NOTIFICATION_LIST_VARIABLES });
      client.writeQuery<NotificationList>({
        query: GET_NOTIFICATIONS,
        variables: NOTIFICATION_LIST_VARIABLES,
        data: { getNotifications: [raw, ...(held?.getNotifications ?? [])] },
      });
      recount();
    },
  });

  const notifications = useMemo(() => (data?.getNotifications ?? []).filter(Boolean).map(resolve), [data, resolve]);

  /** The next page after what is held; resolves to the number of notifications it brought. */
  const loadMore = useCallback(async () => {
    const page = await fetchMore({ variables: { first: NOTIFICATIONS_PAGE_SIZE, after: notifications.length } });
    return page.data?.getNotifications?.length ?? 0;
  }, [fetchMore, notifications.length]);

  const readNotifications = useCallback(async () => {
    recount();
    await sendRead();
    client.cache.modify({
      fields: {
        getNotifications(existing: readonly { __ref: string }[] = [], { readField }) {
          for (const ref of existing) {
            if (readField('read', ref) === false) client.cache.modify({ id: ref.__ref, fields: { read: () => true } });
          }
          return existing;
        },
      },
    });
    recount();
  }, [client, recount, sendRead]);

  const markNotification = useCallback(
    async (id: string) => {
      await sendMark({ variables: { notification: id } });
    },
    [sendMark],
  );

  return { loading: loading && !data, error, notifications, fetchMore: loadMore, readNotifications, markNotification };
}
