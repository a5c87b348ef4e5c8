import { useTranslation } from 'react-i18next';
import type { EventCalendar, EventType } from '@/js/types';
import { clockText, durationDiff, entryEnd, entryStart } from '@/js/utils';
import { useDashboardStore } from '@/components/stores';
import { useDialog } from '@/tessera';
import { guestListsOf, useEventActions } from '@/hooks/events';
import { ENTRY_COLORS, entryKind, tint } from './labels';

export type AgendaEntry = (EventType | EventCalendar) & { id?: string };

export interface AgendaRowProps {
  entry: AgendaEntry;
  userId?: string;
  calendarColor?: string | null;
}

/** One agenda row: kind, title, time, and the answer buttons of an invitation. */
export function AgendaRow({ entry, userId, calendarColor }: AgendaRowProps) {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const setModal = useDashboardStore((s) => s.setModal);
  const { answer } = useEventActions();
  const kind = entryKind(entry);
  const color = kind === 'external' ? (calendarColor ?? ENTRY_COLORS.external) : ENTRY_COLORS[kind];
  const start = entryStart(entry);
  const end = entryEnd(entry) ?? start;
  const now = new Date();
  const own = kind === 'meeting' || kind === 'event' ? (entry as EventType) : null;
  const lists = own ? guestListsOf(own) : null;
  const isAuthor = Boolean(own && own.author?.id === userId);
  const invited = Boolean(userId && lists?.invited.includes(userId));
  const rejected = Boolean(userId && lists?.rejected.includes(userId));
  const allDay = !entry.type && kind !== 'task' && start && end && start.getDate() !== end.getDate();
  const past = kind !== 'task' && start && end && start.toDateString() !== now.toDateString() && now > end;

  const label =
    kind === 'task'
      ? t('calendar_events.task', 'Task')
      : kind === 'meeting'
        ? t('calendar_events.meeting', 'Meeting')
        : t('calendar_events.event', 'Event');
  const timeText =
    kind === 'task'
      ? t('calendar_events.deadline', 'Deadline')
      : allDay
        ? t('calendar_events.all_day', 'All Day')
        : start && end
          ? `${clockText(start)} – ${clockText(end)} · ${durationDiff(start, end)}`
          : '';

  const open = () => {
    if (kind === 'task') setModal('task', { id: entry.location });
    else if (own) setModal('event', own);
  };

  const respond = async (accept: boolean) => {
    if (!own) return;
    const result = await answer(own, accept);
    if (!result) return;
    showToast({
      variant: 'success',
      title: t('calendar_events.event', 'Event'),
      description:
        (accept
          ? t('calendar_events.accepted_toast', 'You have accepted to join the event ')
          : t('calendar_events.rejected_toast', 'You have rejected to join the event ')) + (own.title ?? ''),
    });
  };

  return (
    <li
      className="bl-agenda-row"
      data-testid="agenda-row"
      style={{ opacity: past || rejected ? 0.4 : 1, background: tint(color) }}
      onClick={open}
    >
      <span className="bl-agenda-bar" style={{ background: color }} />
      <div className="bl-agenda-main">
        <span className="bl-agenda-kind" style={{ color }}>
          {label}
        </span>
        <span className="bl-agenda-title" title={entry.title ?? ''}>
          {entry.title}
        </span>
        <span className="bl-agenda-time">{timeText}</span>
      </div>
      {!past && own && invited && !isAuthor && (
        <div className="bl-agenda-answers" onClick={(e) => e.stopPropagation()}>
          <button type="button" className="bl-button" data-primary="" onClick={() => void respond(true)}>
            {t('calendar_events.accept', 'Accept')}
          </button>
          {!rejected && (
            <button type="button" className="bl-button" onClick={() => void respond(false)}>
              {t('calendar_events.reject', 'Reject')}
            </button>
          )}
        </div>
      )}
    </li>
  );
}
