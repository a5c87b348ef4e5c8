import { useSubscription } from '@apollo/client/react';
import { SUB_EVENT } from '@/js/queries';
import type { EventType } from '@/js/types';
import { updateEventCache } from '@/utils/cache-utils';
import { removeEventFromCache } from '@/utils/cache-utils/remove';
import { hasUserCookie, readSessionUser } from '@/utils/apollo/session-cookies';
import { takesPart } from './participation';

/**
 * Events of other people, filed into the cached lists as they arrive. An event that no longer
 * names the user (they were taken off it, or it was deleted) leaves every list.
 */
export function useEventSubscription(): void {
  useSubscription<{ subEvent: EventType | null }>(SUB_EVENT, {
    skip: !hasUserCookie(),
    onData: ({ client, data }) => {
      const event = data.data?.subEvent;
      if (!event?.id) return;
      if (takesPart(event, readSessionUser()?.id)) updateEventCache(client.cache, { ...event });
      else removeEventFromCache(client.cache, event.id);
    },
  });
}
