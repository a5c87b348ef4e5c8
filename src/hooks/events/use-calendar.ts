import { useMemo, useState } from 'react';
import { useApolloClient, useMutation, useQuery } from '@apollo/client/react';
import {
  GET_CALENDAR_ACCOUNTS,
  GET_CALENDARS,
  GET_EVENTS_CALENDAR,
  REMOVE_CALENDAR_ACCOUNT,
  SELECT_CALENDAR,
  SET_FEATURE_CALENDAR,
} from '@/js/queries';
import type { Calendar, CalendarAccount } from '@/js/types';
import { config } from '@/utils/startup/config';
import { useCurrentUser } from '@/hooks/users';

/** A calendar as the dialog and the agenda use it: the title and the owning account read plainly. */
export interface SyncedCalendar {
  id: string;
  selected: boolean;
  account: string | null;
  googleid: string | null;
  title: string;
  description: string | null;
  backgroundColor: string | null;
}

type AccountsData = { getCalendarAccounts: CalendarAccount[] | null };
type CalendarsData = { getCalendars: Calendar[] | null };

export function toSyncedCalendar(calendar: Calendar): SyncedCalendar {
  return {
    id: calendar.id,
    selected: Boolean(calendar.selected),
    account: calendar.synced?.id ?? calendar.account ?? null,
    googleid: calendar.googleid ?? null,
    title: calendar.summary ?? calendar.title ?? '',
    description: calendar.description ?? null,
    backgroundColor: calendar.backgroundColor ?? null,
  };
}

/** The address that starts connecting a Google calendar and comes back to `page`. */
export function googleCalendarUrl(httpServer: string, page: string, userId: string): string {
  const state = JSON.stringify({ authType: 'calendar', redirectUri: page, userId });
  const bytes = new TextEncoder().encode(state);
  let binary = '';
  for (const byte of bytes) binary += String.fromCharCode(byte);
  return `${httpServer}api/oauth/google/start?state=${encodeURIComponent(btoa(binary))}`;
}

/** Whether the agenda shows task deadlines: its feed is on, or was never set. */
export function tasksFeedOn(accounts: CalendarAccount[]): boolean {
  const feed = accounts.find((a) => a.type === 'feature' && a.feature === 'tasks');
  return !feed || Boolean(feed.active);
}

/** Connected calendar accounts, their calendars, and what the sync dialog does with them. */
export function useCalendar() {
  const client = useApolloClient();
  const { userId } = useCurrentUser();
  const { data: accountData } = useQuery<AccountsData>(GET_CALENDAR_ACCOUNTS, { skip: !userId });
  const { data: calendarData } = useQuery<CalendarsData>(GET_CALENDARS, { skip: !userId });
  const [syncFeature] = useMutation<{ syncFeatureCalendar: CalendarAccount | null }>(SET_FEATURE_CALENDAR);
  const [select] = useMutation<{ selectCalendar: Calendar | null }>(SELECT_CALENDAR);
  const [remove] = useMutation<{ removeCalendarAccount: CalendarAccount | null }>(REMOVE_CALENDAR_ACCOUNT);

  const accounts = useMemo(() => accountData?.getCalendarAccounts ?? [], [accountData]);
  const calendars = useMemo(() => (calendarData?.getCalendars ?? []).map(toSyncedCalendar), [calendarData]);
  const googleAccounts = useMemo(() => accounts.filter((a) => a.type === 'google'), [accounts]);
  const [chosenAccount, setSelectedAccount] = useState<string | null>(null);
  // The first Google account is shown once the accounts arrive, and again when the shown one goes.
  const selectedAccount = googleAccounts.some((a) => a.id === chosenAccount) ? chosenAccount : (googleAccounts[0]?.id ?? null);

  const handleGoogleCalendar = async () => {
    if (!userId) return;
    // An authenticated request first, so that an expired session is renewed before the
    // service checks who starts the connection.
    await client.query({ query: GET_CALENDAR_ACCOUNTS, fetchPolicy: 'network-only' }).catch(() => undefined);
    window.location.assign(googleCalendarUrl(config.httpServer, window.location.href, userId));
  };

  const syncFeatureCalendar = async (feature: 'tasks' | 'meetings', active: boolean) => {
    const feed = accounts.find((a) => a.type === 'feature' && a.feature === feature);
    try {
      await syncFeature({
        variables: { sync: feed?.id, feature, active },
        update(cache, { data }) {
          const account = data?.syncFeatureCalendar;
          if (!account) return;
          cache.updateQuery<AccountsData>({ query: GET_CALENDAR_ACCOUNTS }, (old) => {
            const list = old?.getCalendarAccounts ?? [];
            return {
              getCalendarAccounts: list.some((a) => a.id === account.id)
                ? list.map((a) => (a.id === account.id ? account : a))
                : [...list, account],
            };
          });
        },
        refetchQueries: [GET_EVENTS_CALENDAR],
      });
    } catch (error) {
      console.warn('Error syncing the feature calendar:', error);
    }
  };

  const selectCalendar = async (calendar: SyncedCalendar, selected: boolean) => {
    try {
      await select({
        variables: { googleid: calendar.id, selected },
        // The box follows the click at once; a refusal rolls it back.
        optimisticResponse: {
          selectCalendar: {
            __typename: 'Calendar',
            id: calendar.id,
            selected,
            googleid: calendar.googleid,
            summary: calendar.title,
            synced: calendar.account ? { __typename: 'CalendarAccount', id: calendar.account } : null,
            description: calendar.description,
            backgroundColor: calendar.backgroundColor,
          },
        },
        refetchQueries: [GET_EVENTS_CALENDAR],
      });
    } catch (error) {
      console.error('Error selecting calendar:', error);
    }
  };

  const removeCalendarAccount = async (account: string) => {
    try {
      await remove({
        variables: { account },
        update(cache) {
          cache.updateQuery<AccountsData>({ query: GET_CALENDAR_ACCOUNTS }, (old) => ({
            getCalendarAccounts: (old?.getCalendarAccounts ?? []).filter((a) => a.id !== account),
          }));
        },
        refetchQueries: [GET_CALENDARS, GET_EVENTS_CALENDAR],
      });
      if (selectedAccount === account) setSelectedAccount(null);
    } catch (error) {
      console.error('Error removing calendar account:', error);
    }
  };

  return {
    calendars,
    accounts,
    syncFeatureCalendar,
    selectedAccount,
    setSelectedAccount,
    handleGoogleCalendar,
    selectCalendar,
    removeCalendarAccount,
  };
}
