import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { useQuery } from '@apollo/client/react';
import { GET_EVENTS_CALENDAR, GET_EVENTS_TASKS } from '@/js/queries';
import type { EventCalendar } from '@/js/types';
import { checkEventDay, setRecurringEvents, sortcalendar } from '@/js/utils';
import { Calendar } from '@/components/basics/Calendar/Calendar';
import { useDashboardStore } from '@/components/stores';
import { useCurrentUser } from '@/hooks/users';
import { tasksFeedOn, useCalendar, useEventData } from '@/hooks/events';
import { formatDate } from '@/utils/helpers/locale-format';
import { AgendaRow, type AgendaEntry } from './AgendaRow';
import { CalendarFeed } from './CalendarFeed';
import { ENTRY_COLORS, tint } from './labels';
import './events.css';

/** From the first day of the previous month to the last moment of the next. */
function agendaWindow(today: Date): { startDate: string; endDate: string } {
  const from = new Date(today.getFullYear(), today.getMonth() - 1, 1);
  const to = new Date(today.getFullYear(), today.getMonth() + 2, 0, 23, 59, 59, 999);
  return { startDate: from.toISOString(), endDate: to.toISOString() };
}

/** The slide-bar agenda: the month, the chosen day's entries, and a way to add an event. */
export function Agenda() {
  const { t, i18n } = useTranslation('global');
  const setModal = useDashboardStore((s) => s.setModal);
  const setSlidebar = useDashboardStore((s) => s.setSlidebar);
  const { userId } = useCurrentUser();
  const [range] = useState(() => agendaWindow(new Date()));
  const [selected, setSelected] = useState(() => new Date());
  const [feedOpen, setFeedOpen] = useState(false);
  const { events } = useEventData(range);
  const { calendars, accounts } = useCalendar();
  const showTasks = tasksFeedOn(accounts);
  const { data: tasks } = useQuery<{ getEventsTasks: EventCalendar[] | null }>(GET_EVENTS_TASKS, { skip: !showTasks });
  const { data: outside } = useQuery<{ getEventsCalendar: EventCalendar[] | null }>(GET_EVENTS_CALENDAR);
  const shownCalendars = useMemo(() => calendars.filter((c) => c.selected), [calendars]);
  const colorOf = (id?: string | null) => calendars.find((c) => c.id === id)?.backgroundColor ?? null;

  const entries: AgendaEntry[] = useMemo(
    () => [
      ...(showTasks ? (tasks?.getEventsTasks ?? []) : []),
      ...(outside?.getEventsCalendar ?? []),
      ...setRecurringEvents(events),
    ],
    [showTasks, tasks, outside, events],
  );
  const day = entries
    .filter((e) => checkEventDay(e, selected.getFullYear(), selected.getMonth(), selected.getDate()))
    .sort(sortcalendar);

  return (
    <section className="bl-agenda" data-testid="agenda">
      <header className="bl-agenda-header">
        <h2>{t('general.calendar', 'Calendar')}</h2>
        <button type="button" className="bl-button" data-testid="agenda-sync-calendar" onClick={() => setModal('syncCalendar')}>
          {`${t('general.sync', 'Sync')} ${t('general.calendar', 'Calendar')}`}
        </button>
        <button type="button" className="bl-button" aria-expanded={feedOpen} onClick={() => setFeedOpen((open) => !open)}>
          {t('calendar_events.feed_title', 'Calendar feed')}
        </button>
        <button type="button" className="bl-button" aria-label="×" onClick={() => setSlidebar(null)}>
          ×
        </button>
      </header>
      {feedOpen && <CalendarFeed />}
      <Calendar date={selected} setDate={(d) => d && setSelected(d)} events={entries} calendars={calendars} />
      {(shownCalendars.length > 0 || showTasks) && (
        <div className="bl-legend" data-testid="agenda-legend">
          {shownCalendars.map((c) => {
            const color = c.backgroundColor ?? ENTRY_COLORS.external;
            return (
              <span key={c.id} className="bl-legend-chip" style={{ color, background: tint(color) }} title={c.title}>
                <span className="bl-sync-dot" style={{ background: color }} />
                <span>{c.title}</span>
              </span>
            );
          })}
          {showTasks && (
            <span className="bl-legend-chip" style={{ color: ENTRY_COLORS.task, background: tint(ENTRY_COLORS.task) }}>
              <span className="bl-sync-dot" style={{ background: ENTRY_COLORS.task }} />
              <span>{t('categories.tasks', 'Tasks')}</span>
            </span>
          )}
        </div>
      )}
      <h3 className="bl-agenda-day">
        {formatDate(selected, { weekday: 'long', month: 'short', day: 'numeric' }, i18n.language).toUpperCase()}
      </h3>
      {day.length === 0 ? (
        <p className="bl-muted" data-testid="agenda-empty">
          {t('calendar_events.agenda_empty', "Looks like you don't have any events yet")}
        </p>
      ) : (
        <ul className="bl-agenda-list">
          {day.map((entry, i) => (
            <AgendaRow
              key={`${entry.id ?? entry.location ?? ''}-${i}`}
              entry={entry}
              userId={userId}
              calendarColor={colorOf((entry as EventCalendar).calendar)}
            />
          ))}
        </ul>
      )}
      <footer className="bl-agenda-footer">
        <button
          type="button"
          className="bl-button"
          data-primary=""
          data-testid="agenda-new-event"
          onClick={() => setModal('event', { date: selected })}
        >
          {t('general.createevent', 'New Event')}
        </button>
      </footer>
    </section>
  );
}

export default Agenda;
