import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { useCurrentUser } from '@/hooks/users';
import { useEventActions, useEventData, type EnrichedMeeting } from '@/hooks/events';
import './events.css';

function MeetingRow({ meeting, userId }: { meeting: EnrichedMeeting; userId?: string }) {
  const { t } = useTranslation('global');
  const setModal = useDashboardStore((s) => s.setModal);
  const { answer } = useEventActions();
  const isAuthor = meeting.author?.id === userId;
  const going = meeting.usersAccepted?.some((u) => u.id === userId);
  const notGoing = meeting.usersRejected?.some((u) => u.id === userId);
  const rejectedPast = meeting._isPast && notGoing;
  const when =
    meeting._dateDisplay === 'today'
      ? t('calendar_events.today', 'Today')
      : meeting._dateDisplay === 'yesterday'
        ? t('calendar_events.yesterday', 'Yesterday')
        : meeting._dateDisplay;
  return (
    <li
      className="bl-meeting-row"
      data-testid="meeting-row"
      data-live={meeting._isNow || undefined}
      style={{ opacity: rejectedPast ? 0.4 : meeting._isPast ? 0.6 : 1 }}
      onClick={() => setModal('event', meeting)}
    >
      <span className="bl-meeting-bar" data-state={meeting._isNow ? 'live' : meeting._isPast ? 'past' : 'upcoming'} />
      <div className="bl-meeting-when">
        <strong>{meeting._startTime}</strong>
        <span>{meeting._duration}</span>
      </div>
      <div className="bl-meeting-main">
        <span className="bl-meeting-title">{meeting.title}</span>
        <span className="bl-muted">{[meeting._timeHint, when].filter(Boolean).join(' · ')}</span>
      </div>
      <span className="bl-meeting-badge">
        {meeting._isNow
          ? t('calendar_events.live', 'Live')
          : meeting._isPast
            ? t('calendar_events.past', 'Past')
            : meeting._dateDisplay === 'today'
              ? t('calendar_events.today', 'Today')
              : ''}
      </span>
      {!meeting._isPast && !isAuthor && (
        <select
          className="bl-input bl-meeting-answer"
          aria-label={t('calendar_events.going_question', 'Going?')}
          value={going ? 'yes' : notGoing ? 'no' : ''}
          onClick={(e) => e.stopPropagation()}
          onChange={(e) => void answer(meeting, e.target.value === 'yes')}
        >
          <option value="" disabled>
            {t('calendar_events.going_question', 'Going?')}
          </option>
          <option value="yes">{t('calendar_events.going', 'Going')}</option>
          <option value="no">{t('calendar_events.not_going', 'Not Going')}</option>
        </select>
      )}
    </li>
  );
}

/** The meetings screen: scheduled meetings, upcoming first, then the past ones. */
export function MeetingsList() {
  const { t } = useTranslation('global');
  const setModal = useDashboardStore((s) => s.setModal);
  const { userId } = useCurrentUser();
  const { meetings, pastMeetings, loading, hasMore, loadMoreEvents } = useEventData();
  const schedule = () => setModal('event', { type: 'Meeting' });

  return (
    <section className="bl-meetings" data-testid="meetings-screen">
      <header className="bl-meetings-header">
        <h1>{t('calendar_events.meets', 'Meets')}</h1>
        <button type="button" className="bl-button" data-primary="" onClick={schedule}>
          {t('calendar_events.schedule_meeting', 'Schedule Meeting')}
        </button>
      </header>
      {loading && meetings.length + pastMeetings.length === 0 ? (
        <div className="bl-skeleton-rows">
          {[0, 1, 2].map((i) => (
            <div key={i} className="bl-skeleton-row" />
          ))}
        </div>
      ) : (
        <>
          <h2>
            {t('calendar_events.scheduled', 'Scheduled Meetings')} <span className="bl-muted">{meetings.length}</span>
          </h2>
          {meetings.length === 0 ? (
            <div className="bl-meetings-empty">
              <p>{t('calendar_events.no_meetings', 'No meetings scheduled yet')}</p>
              <button type="button" className="bl-button" onClick={schedule}>
                {t('calendar_events.schedule_meeting', 'Schedule Meeting')}
              </button>
            </div>
          ) : (
            <ul className="bl-meetings-list">
              {meetings.map((m) => (
                <MeetingRow key={m.id} meeting={m} userId={userId} />
              ))}
            </ul>
          )}
          {pastMeetings.length > 0 && (
            <>
              <hr />
              <h2>
                {t('calendar_events.past_scheduled', 'Past Scheduled Meetings')}{' '}
                <span className="bl-muted">{pastMeetings.length}</span>
              </h2>
              <ul className="bl-meetings-list">
                {pastMeetings.map((m) => (
                  <MeetingRow key={m.id} meeting={m} userId={userId} />
                ))}
              </ul>
            </>
          )}
          {hasMore && (
            <button type="button" className="bl-button" disabled={loading} onClick={() => void loadMoreEvents()}>
              {t('calendar_events.load_more', 'Show more')}
            </button>
          )}
        </>
      )}
    </section>
  );
}
