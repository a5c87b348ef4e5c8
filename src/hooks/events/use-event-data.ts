import { useCallback, useEffect, useMemo, useState } from 'react';
import { useQuery } from '@apollo/client/react';
import { GET_EVENT, GET_EVENTS } from '@/js/queries';
import type { EventType } from '@/js/types';
import { clockText, durationDiff } from '@/js/utils';
import { formatDayMonth, formatInMinutes, interfaceLanguage } from '@/utils/helpers/locale-format';
import { readSessionUser } from '@/utils/apollo/session-cookies';
import { takesPart } from './participation';

export const ITEMS_PER_PAGE = 20;
const CLOCK_TICK_MS = 30000;

export interface EnrichedMeeting extends EventType {
  _startTime: string;
  _duration: string;
  _dateDisplay: string;
  _isPast: boolean;
  _isNow: boolean;
  _timeHint: string;
}

export interface UseEventDataOptions {
  eventId?: string;
  meetId?: string;
  startDate?: string;
  endDate?: string;
  isUnlimited?: boolean;
}

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

/** A meeting with what its row shows, measured against `now`, dates in `language`. */
export function enrichMeeting(event: EventType, now: Date, language: string = interfaceLanguage()): EnrichedMeeting {
  const start = new Date(event.startDate ?? 0);
  const end = new Date(event.endDate ?? event.startDate ?? 0);
  const yesterday = new Date(now);
  yesterday.setDate(now.getDate() - 1);
  const minutesAway = (start.getTime() - now.getTime()) / 60000;
  return {
    ...event,
    _startTime: clockText(start),
    _duration: durationDiff(start, end, language),
    _dateDisplay: sameDay(start, now) ? 'today' : sameDay(start, yesterday) ? 'yesterday' : formatDayMonth(start, language),
    _isPast: end.getTime() < now.getTime(),
    _isNow: start.getTime() <= now.getTime() && now.getTime() <= end.getTime(),
    _timeHint: minutesAway >= 1 && minutesAway <= 60 ? formatInMinutes(Math.round(minutesAway), language) : '',
  };
}

/** Upcoming meetings soonest first, then past ones latest first. */
export function orderMeetings(events: EventType[], now: Date): EnrichedMeeting[] {
  const meetings = events.filter((e) => (e.type ?? '').toLowerCase() === 'meeting').map((e) => enrichMeeting(e, now));
  const startOf = (e: EventType) => new Date(e.startDate ?? 0).getTime();
  const upcoming = meetings.filter((m) => !m._isPast).sort((a, b) => startOf(a) - startOf(b));
  const past = meetings.filter((m) => m._isPast).sort((a, b) => startOf(b) - startOf(a));
  return [...upcoming, ...past];
}

function useClock(): Date {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = setInterval(() => setNow(new Date()), CLOCK_TICK_MS);
    return () => clearInterval(timer);
  }, []);
  return now;
}

/** The signed-in user's events (optionally within a window), paged by 20, and their meetings. */
export function useEventData({ eventId, meetId, startDate, endDate, isUnlimited }: UseEventDataOptions = {}) {
  const userId = readSessionUser()?.id;
  const window = { startDate, endDate };
  const variables = isUnlimited ? window : { ...window, limit: ITEMS_PER_PAGE, offset: 0 };
  const { data, loading, error, refetch, fetchMore } = useQuery<{ getEvents: EventType[] | null }>(GET_EVENTS, {
    variables,
    skip: !userId,
  });
  const loaded = data?.getEvents ?? null;
  // Whether the last further page came full; before any, whether the first one did.
  const [lastPageFull, setLastPageFull] = useState<boolean | null>(null);
  const hasMore = !isUnlimited && (lastPageFull ?? (loaded ? loaded.length >= ITEMS_PER_PAGE : true));

  const events = useMemo(() => (loaded ?? []).filter((e) => e && takesPart(e, userId)), [loaded, userId]);
  const event = events.find((e) => (eventId && e.id === eventId) || (meetId && e.meet?.id === meetId));
  const now = useClock();
  const allMeetings = useMemo(() => orderMeetings(events, now), [events, now]);

  const loadMoreEvents = useCallback(async () => {
    if (loading || !hasMore || !loaded || isUnlimited) return;
    const page = await fetchMore({
      variables: { ...window, limit: ITEMS_PER_PAGE, offset: loaded.length },
      updateQuery: (previous, { fetchMoreResult }) => ({
        getEvents: [...(previous.getEvents ?? []), ...(fetchMoreResult?.getEvents ?? [])],
      }),
    });
    setLastPageFull((page.data?.getEvents?.length ?? 0) === ITEMS_PER_PAGE);
    // The window's bounds are plain texts; the page reads them as they were when asked.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [loading, hasMore, loaded, isUnlimited, fetchMore, startDate, endDate]);

  return {
    event,
    events,
    allMeetings,
    meetings: allMeetings.filter((m) => !m._isPast),
    pastMeetings: allMeetings.filter((m) => m._isPast),
    isAuthor: Boolean(event && event.author?.id === userId),
    loading,
    hasMore,
    loadMoreEvents,
    error,
    refetch,
  };
}

/** One event by id, or the event of a meeting room. */
export function useEventDataUnique({ eventId, meetId }: { eventId?: string; meetId?: string }) {
  const userId = readSessionUser()?.id;
  const { data, loading } = useQuery<{ getEvent: EventType | null }>(GET_EVENT, {
    variables: eventId ? { id: eventId } : { meet: meetId },
    skip: !userId || (!eventId && !meetId),
  });
  return { event: data?.getEvent ?? undefined, loading };
}
