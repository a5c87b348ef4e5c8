import { useCallback } from 'react';
import { useMutation } from '@apollo/client/react';
import { DEL_EVENT, EDI_EVENT, SET_EVENT } from '@/js/queries';
import type { EventType } from '@/js/types';
import { updateEventCache } from '@/utils/cache-utils';
import { removeEventFromCache } from '@/utils/cache-utils/remove';
import { settleMutation } from '@/utils/apollo/settle-mutation';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { answerLists, leaveLists, withLists, type GuestLists } from './participation';

export interface NewEvent {
  id: string;
  title: string;
  description: string;
  startDate: string;
  endDate: string;
  type: string;
  recurring: string;
  invited: string[];
  guests: string[];
  meeting: string | null;
}

export type EventChange = Partial<Omit<NewEvent, 'invited'>> & { id: string } & Partial<GuestLists>;

const userRef = (id: string) => ({ __typename: 'User' as const, id });

/** The record the service will answer for a new event, shown until it does. */
export function provisionalEvent(vars: NewEvent, authorId: string): EventType {
  const now = new Date().toISOString();
  return {
    __typename: 'Event',
    id: vars.id,
    title: vars.title,
    description: vars.description,
    startDate: vars.startDate,
    endDate: vars.endDate,
    type: vars.type,
    recurring: vars.recurring,
    meet: vars.meeting ? { __typename: 'Meetingroom', id: vars.meeting } : null,
    author: userRef(authorId),
    usersInvited: vars.invited.map(userRef),
    usersAccepted: [],
    usersRejected: [],
    createdAt: now,
    updatedAt: now,
  } as EventType;
}

/** Creating, changing, answering, leaving and deleting events, each shown before the service answers. */
export function useEventActions() {
  const [create, { loading: creating }] = useMutation<{ setEvent: EventType | null }>(SET_EVENT);
  const [edit, { loading: saving }] = useMutation<{ ediEvent: EventType | null }>(EDI_EVENT);
  const [remove, { loading: deleting }] = useMutation<{ delEvent: { id: string } | null }>(DEL_EVENT);

  const setEvent = useCallback(
    (vars: NewEvent) =>
      settleMutation(
        create({
          variables: vars,
          optimisticResponse: { setEvent: provisionalEvent(vars, readSessionUser()?.id ?? '') },
          update: (cache, { data }) => updateEventCache(cache, data?.setEvent && { ...data.setEvent }),
        }),
        'Creating the event failed:',
      ),
    [create],
  );

  const ediEvent = useCallback(
    (vars: EventChange, current?: EventType) =>
      settleMutation(
        edit({
          variables: vars,
          optimisticResponse: current
            ? {
                ediEvent: {
                  ...withLists(current, {
                    invited: vars.invited ?? (current.usersInvited ?? []).map((u) => u.id),
                    accepted: vars.accepted ?? (current.usersAccepted ?? []).map((u) => u.id),
                    rejected: vars.rejected ?? (current.usersRejected ?? []).map((u) => u.id),
                  }),
                  ...pickFields(vars, current),
                  __typename: 'Event',
                },
              }
            : undefined,
          update: (cache, { data }) => updateEventCache(cache, data?.ediEvent && { ...data.ediEvent }),
        }),
        'Changing the event failed:',
      ),
    [edit],
  );

  const answer = useCallback(
    (event: EventType, accept: boolean) => {
      const me = readSessionUser()?.id;
      if (!me) return Promise.resolve(null);
      return ediEvent({ id: event.id, ...answerLists(event, me, accept) }, event);
    },
    [ediEvent],
  );

  const leave = useCallback(
    (event: EventType) => {
      const me = readSessionUser()?.id;
      if (!me) return Promise.resolve(null);
      return ediEvent({ id: event.id, ...leaveLists(event, me) }, event);
    },
    [ediEvent],
  );

  const delEvent = useCallback(
    (event: EventType) =>
      settleMutation(
        remove({
          variables: { id: event.id },
          optimisticResponse: { delEvent: { __typename: 'Event', id: event.id } as { id: string } },
          update: (cache) => removeEventFromCache(cache, event.id),
        }),
        'Deleting the event failed:',
      ),
    [remove],
  );

  return { setEvent, ediEvent, updateEvent: ediEvent, answer, leave, delEvent, loading: creating || saving || deleting };
}

function pickFields(vars: EventChange, current: EventType): Partial<EventType> {
  return {
    title: vars.title ?? current.title,
    description: vars.description ?? current.description,
    startDate: vars.startDate ?? current.startDate,
    endDate: vars.endDate ?? current.endDate,
    type: vars.type ?? current.type,
    recurring: vars.recurring ?? current.recurring,
    meet:
      vars.meeting === undefined
        ? (current.meet ?? null)
        : vars.meeting
          ? ({ __typename: 'Meetingroom', id: vars.meeting } as EventType['meet'])
          : null,
  };
}
