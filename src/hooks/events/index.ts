export { useEventData, useEventDataUnique, enrichMeeting, orderMeetings, ITEMS_PER_PAGE } from './use-event-data';
export type { EnrichedMeeting, UseEventDataOptions } from './use-event-data';
export { useEventActions, provisionalEvent } from './use-event-actions';
export type { NewEvent, EventChange } from './use-event-actions';
export { useEventSubscription } from './use-event-subscription';
export * from './participation';
export { useCalendar, toSyncedCalendar, googleCalendarUrl, tasksFeedOn } from './use-calendar';
export type { SyncedCalendar } from './use-calendar';
