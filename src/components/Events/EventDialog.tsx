import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { EventType } from '@/js/types';
import { calculateStartEndDates, initialTime } from '@/js/utils';
import { Dialog, useDialog } from '@/tessera';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useCurrentUser, useUsers } from '@/hooks/users';
import { dialogLists, guestListsOf, useEventActions, useEventDataUnique } from '@/hooks/events';
import { GuestPicker, type GuestStatus } from './GuestPicker';
import { RECURRENCES, recurrenceLabel } from './labels';
import './events.css';

export interface EventDialogProps {
  /** An existing event, `{ date }` for a new one on that day, or `{ type: 'Meeting' }`. */
  payload?: (Partial<EventType> & { date?: Date | string }) | null;
  onClose(): void;
}

const pad = (n: number) => String(n).padStart(2, '0');
const dayText = (d: Date) => `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
function dayOf(text: string): Date {
  const [y, m, d] = text.split('-').map(Number);
  return y && m && d ? new Date(y, m - 1, d) : new Date();
}

/** Creating, editing, answering or leaving an event. */
export function EventDialog({ payload, onClose }: EventDialogProps) {
  const { t } = useTranslation('global');
  const { openDialog } = useDialog();
  const { userId } = useCurrentUser();
  const { users } = useUsers();
  const { event: loaded } = useEventDataUnique({ eventId: payload?.id });
  const { setEvent, ediEvent, delEvent, leave, loading } = useEventActions();
  const base = loaded ?? (payload?.id ? (payload as EventType) : undefined);

  const [title, setTitle] = useState(payload?.title ?? '');
  const [description, setDescription] = useState(payload?.description ?? '');
  const [date, setDate] = useState(() => dayText(new Date(payload?.startDate ?? payload?.date ?? Date.now())));
  const [times, setTimes] = useState<[string, string]>(() => initialTime(payload));
  const [type, setType] = useState(payload?.type ?? 'Event');
  const [recurring, setRecurring] = useState(payload?.recurring ?? '');
  const [guests, setGuests] = useState<string[]>(() => (payload?.id ? [] : userId ? [userId] : []));
  const [addresses, setAddresses] = useState<string[]>([]);
  const meeting = base?.meet?.id ?? payload?.meet?.id ?? null;

  // Guests arrive with the loaded event; until then an existing event shows none.
  const [seenId, setSeenId] = useState<string | undefined>(undefined);
  if (loaded && loaded.id !== seenId) {
    setSeenId(loaded.id);
    const lists = guestListsOf(loaded);
    setGuests([...lists.accepted, ...lists.invited, ...lists.rejected]);
    setType(loaded.type ?? 'Event');
  }

  const lists = base ? guestListsOf(base) : null;
  const isAuthor = Boolean(base && base.author?.id === userId);
  const hasAccepted = Boolean(userId && lists?.accepted.includes(userId));
  const isInvited = Boolean(userId && lists?.invited.includes(userId));
  const editing = Boolean(base);
  const viewOnly = editing && !isAuthor && !hasAccepted;

  const statusOf = (id: string): GuestStatus | undefined =>
    !lists
      ? undefined
      : lists.accepted.includes(id)
        ? 'accepted'
        : lists.rejected.includes(id)
          ? 'rejected'
          : lists.invited.includes(id)
            ? 'invited'
            : undefined;

  const changed = useMemo(() => {
    if (!base) return true;
    const [start, end] = initialTime(base);
    const original = guestListsOf(base);
    const before = new Set([...original.accepted, ...original.invited, ...original.rejected]);
    return (
      title !== (base.title ?? '') ||
      description !== (base.description ?? '') ||
      type !== (base.type ?? 'Event') ||
      recurring !== (base.recurring ?? '') ||
      (base.startDate ? date !== dayText(new Date(base.startDate)) : false) ||
      times[0] !== start ||
      times[1] !== end ||
      guests.length !== before.size ||
      guests.some((g) => !before.has(g))
    );
  }, [base, title, description, type, recurring, date, times, guests]);

  const submit = async (response: boolean) => {
    if (!userId || (!title.trim() && response)) return;
    const { startDate, endDate } = calculateStartEndDates({ newDate: dayOf(date), newTime: times, recurring });
    const fields = {
      title: title.trim(),
      description,
      startDate: startDate.toISOString(),
      endDate: endDate.toISOString(),
      type,
      recurring,
      guests: addresses,
      meeting,
    };
    if (!base) {
      onClose();
      await setEvent({ id: generateCuid(), ...fields, invited: guests });
      return;
    }
    onClose();
    await ediEvent({ id: base.id, ...fields, ...dialogLists(base, userId, guests, response) }, base);
  };

  const confirmDelete = () => {
    if (!base) return;
    openDialog({
      title: base.title || t('calendar_events.event', 'Event'),
      body: t('calendar_events.confirm_delete', 'Are you sure you want to remove this event?'),
      primaryButton: {
        text: t('calendar_events.delete', 'Delete'),
        onClick: () => {
          onClose();
          void (isAuthor ? delEvent(base) : leave(base));
        },
      },
      secondaryButton: { text: t('calendar_events.cancel', 'Cancel') },
    });
  };

  const close = () => {
    if (!base || !changed || viewOnly) {
      onClose();
      return;
    }
    openDialog({
      title: base.title || t('calendar_events.event', 'Event'),
      body: t('calendar_events.unsaved_changes', 'You have unsaved changes. Would you like to save them before closing?'),
      primaryButton: { text: t('calendar_events.save_changes', 'Save changes'), onClick: () => void submit(true) },
      secondaryButton: { text: t('calendar_events.discard', 'Discard'), onClick: onClose },
    });
  };

  const secondaryLabel = viewOnly
    ? isInvited
      ? t('calendar_events.decline', 'Decline')
      : t('calendar_events.delete', 'Delete')
    : isAuthor
      ? t('calendar_events.delete_event', 'Delete event')
      : t('calendar_events.leave_event', 'Leave event');
  const primaryLabel = viewOnly
    ? isInvited
      ? t('calendar_events.accept', 'Accept')
      : t('calendar_events.rejoin', 'Rejoin')
    : editing
      ? t('calendar_events.save_changes', 'Save changes')
      : type === 'Meeting'
        ? t('calendar_events.create_meeting', 'Create meeting')
        : t('calendar_events.create_event', 'Create event');

  return (
    <Dialog open onOpenChange={(open) => !open && close()}>
      <Dialog.Content variant="light" className="bl-form-dialog bl-event-dialog" data-testid="event-dialog">
        <Dialog.Title>
          {editing ? t('calendar_events.edit_event', 'Edit event') : t('calendar_events.new_event', 'New event')}
        </Dialog.Title>
        {!editing && (
          <Dialog.Description>
            {t('calendar_events.schedule_hint', 'Schedule an event or meeting with your team.')}
          </Dialog.Description>
        )}
        <input
          className="bl-input bl-event-title"
          name="event-title"
          autoFocus
          disabled={viewOnly}
          maxLength={500}
          placeholder={t('calendar_events.title_placeholder', 'Event title')}
          value={title}
          onChange={(e) => setTitle(e.target.value)}
          onKeyDown={(e) => {
            if (e.key === 'Enter' && title.trim()) void submit(true);
          }}
        />
        <div className="bl-event-grid">
          <label htmlFor="event-date">{t('calendar_events.date', 'Date')}</label>
          <input
            id="event-date"
            className="bl-input"
            type="date"
            disabled={viewOnly}
            value={date}
            onChange={(e) => setDate(e.target.value)}
          />
          <span>{t('calendar_events.time', 'Time')}</span>
          <div className="bl-event-times">
            <input
              className="bl-input"
              type="time"
              step={300}
              aria-label={t('calendar_events.starts', 'Starts')}
              disabled={viewOnly}
              value={times[0]}
              onChange={(e) => setTimes([e.target.value, times[1]])}
            />
            <span>-</span>
            <input
              className="bl-input"
              type="time"
              step={300}
              aria-label={t('calendar_events.ends', 'Ends')}
              disabled={viewOnly}
              value={times[1]}
              onChange={(e) => setTimes([times[0], e.target.value])}
            />
          </div>
          <label htmlFor="event-repeat">{t('calendar_events.repeat', 'Repeat')}</label>
          <select
            id="event-repeat"
            className="bl-input"
            disabled={viewOnly}
            value={recurring}
            onChange={(e) => setRecurring(e.target.value)}
          >
            {RECURRENCES.map((value) => (
              <option key={value} value={value}>
                {recurrenceLabel(t, value)}
              </option>
            ))}
          </select>
          <label htmlFor="event-type">{t('calendar_events.kind', 'Kind')}</label>
          <select id="event-type" className="bl-input" disabled={viewOnly} value={type} onChange={(e) => setType(e.target.value)}>
            <option value="Event">{t('calendar_events.event', 'Event')}</option>
            <option value="Meeting">{t('calendar_events.meeting', 'Meeting')}</option>
          </select>
        </div>
        <div className="bl-form-section">
          <div className="bl-form-label">{t('calendar_events.guests', 'Guests')}</div>
          <GuestPicker
            users={users}
            meId={userId}
            guests={guests}
            addresses={addresses}
            statusOf={editing ? statusOf : undefined}
            disabled={viewOnly}
            onChange={(nextGuests, nextAddresses) => {
              setGuests(nextGuests);
              setAddresses(nextAddresses);
            }}
          />
        </div>
        <div className="bl-form-section">
          <label className="bl-form-label" htmlFor="event-description">
            {t('calendar_events.description', 'Description')}
          </label>
          <textarea
            id="event-description"
            className="bl-input bl-event-description"
            disabled={viewOnly}
            maxLength={20000}
            placeholder={t('calendar_events.description_placeholder', 'Add a description...')}
            value={description}
            onChange={(e) => setDescription(e.target.value)}
          />
        </div>
        <footer className="bl-form-footer">
          <button type="button" className="bl-button" onClick={onClose}>
            {t('calendar_events.cancel', 'Cancel')}
          </button>
          {editing && (
            <button
              type="button"
              className="bl-button"
              data-danger={isAuthor || (viewOnly && !isInvited) || undefined}
              onClick={() => ((!viewOnly && isAuthor) || (viewOnly && !isInvited) ? confirmDelete() : void submit(false))}
            >
              {secondaryLabel}
            </button>
          )}
          <button
            type="button"
            className="bl-button"
            data-primary=""
            data-testid="event-submit"
            disabled={!title.trim() || (editing && !viewOnly && !changed) || loading}
            onClick={() => void submit(true)}
          >
            {primaryLabel}
          </button>
        </footer>
      </Dialog.Content>
    </Dialog>
  );
}

export default EventDialog;
