import { useMemo, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { checkEvent, entryStart, type DatedEntry } from '@/js/utils';
import { ENTRY_COLORS, entryKind } from '@/components/Events/labels';
import { monthCells, shiftMonth } from './month-grid';
import './calendar.css';

export interface CalendarEntry extends DatedEntry {
  calendar?: string | null;
  type?: string | null;
}

export interface CalendarProps {
  date?: Date | null;
  setDate(date?: Date): void;
  events?: CalendarEntry[];
  /** Outside calendars by id, for their colours. */
  calendars?: Array<{ id: string; backgroundColor?: string | null }>;
  enableClearButton?: boolean;
}

const MONTH_KEYS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];
const MONTH_NAMES = [
  'January',
  'February',
  'March',
  'April',
  'May',
  'June',
  'July',
  'August',
  'September',
  'October',
  'November',
  'December',
];
const DAY_KEYS = ['mon', 'tue', 'wed', 'thu', 'fri', 'sat', 'sun'];
const DAY_NAMES = ['Mo', 'Tu', 'We', 'Th', 'Fr', 'Sa', 'Su'];

const sameDay = (a: Date, y: number, m: number, d: number) => a.getFullYear() === y && a.getMonth() === m && a.getDate() === d;

/** The month widget: a Monday-first grid with up to four dots per day, one per kind of entry. */
export function Calendar({ date, setDate, events = [], calendars = [], enableClearButton }: CalendarProps) {
  const { t } = useTranslation('global');
  const initial = date ?? new Date();
  const [shown, setShown] = useState({ year: initial.getFullYear(), month: initial.getMonth() });
  const today = new Date();
  const startOfToday = new Date(today.getFullYear(), today.getMonth(), today.getDate());

  const dotsByDay = useMemo(() => {
    const colorOf = (entry: CalendarEntry) => {
      const kind = entryKind(entry);
      if (kind !== 'external') return ENTRY_COLORS[kind];
      return calendars.find((c) => c.id === entry.calendar)?.backgroundColor ?? ENTRY_COLORS.external;
    };
    const days = new Map<number, string[]>();
    for (const entry of events) {
      if (!checkEvent(entry, shown.year, shown.month)) continue;
      const start = entryStart(entry);
      if (!start || start.getMonth() !== shown.month || start.getFullYear() !== shown.year) continue;
      const colors = days.get(start.getDate()) ?? [];
      const color = colorOf(entry);
      if (!colors.includes(color) && colors.length < 4) colors.push(color);
      days.set(start.getDate(), colors);
    }
    return days;
  }, [events, calendars, shown]);

  return (
    <div className="bl-calendar" data-testid="month-calendar">
      <div className="bl-calendar-head">
        <button
          type="button"
          aria-label={t('calendar_events.previous_month', 'Previous month')}
          onClick={() => setShown(shiftMonth(shown.year, shown.month, -1))}
        >
          ‹
        </button>
        <span data-testid="calendar-month">
          {t(`calendar_events.month_${MONTH_KEYS[shown.month]}`, MONTH_NAMES[shown.month])} {shown.year}
        </span>
        <button
          type="button"
          aria-label={t('calendar_events.next_month', 'Next month')}
          onClick={() => setShown(shiftMonth(shown.year, shown.month, 1))}
        >
          ›
        </button>
      </div>
      <div className="bl-calendar-grid">
        {DAY_KEYS.map((key, i) => (
          <span key={key} className="bl-calendar-weekday">
            {t(`calendar_events.day_${key}`, DAY_NAMES[i])}
          </span>
        ))}
        {monthCells(shown.year, shown.month).map((day, i) =>
          day === null ? (
            <span key={`blank-${i}`} />
          ) : (
            <button
              key={day}
              type="button"
              className="bl-calendar-day"
              data-selected={(date && sameDay(date, shown.year, shown.month, day)) || undefined}
              data-today={sameDay(today, shown.year, shown.month, day) || undefined}
              data-past={new Date(shown.year, shown.month, day) < startOfToday || undefined}
              onClick={() => setDate(new Date(shown.year, shown.month, day))}
            >
              {day}
              <span className="bl-calendar-dots">
                {(dotsByDay.get(day) ?? []).map((color) => (
                  <i key={color} style={{ background: color }} />
                ))}
              </span>
            </button>
          ),
        )}
      </div>
      {enableClearButton && (
        <button type="button" className="bl-button" onClick={() => setDate(undefined)}>
          {t('calendar_events.clear_date', 'Clear Date')}
        </button>
      )}
    </div>
  );
}
