import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import './task-controls.css';
import { belowElement, Popover } from '@/components/basics/Popover';
import { formatDate } from '@/utils/helpers/locale-format';
import {
  deadlineColor,
  localMidnightOf,
  monthGrid,
  quickSelectDates,
  RECURRENCE_UNITS,
  recurrenceAmount,
  taskDeadline,
} from '@/hooks/tasks/task-dates';

export interface Recurrence {
  recurrentFrequency: string | null;
  recurrentAmount: number | null;
}

export interface DueDateContentProps {
  date: string | null | undefined;
  update(deadline: string | null): void;
  recurrence?: Recurrence;
  onRecurrenceChange?(recurrence: Recurrence): void;
  onDone?(): void;
}

const QUICK_KEYS: Record<string, string> = {
  today: 'taskmanagement.today',
  tomorrow: 'task_actions.tomorrow',
  thisweekend: 'task_actions.this_weekend',
  nextweek: 'task_actions.next_week',
  nextweekend: 'task_actions.next_weekend',
};

function RecurrenceView({
  recurrence,
  onSave,
  onBack,
}: {
  recurrence?: Recurrence;
  onSave(value: Recurrence): void;
  onBack(): void;
}) {
  const { t } = useTranslation('global');
  const [repeat, setRepeat] = useState(!!recurrence?.recurrentFrequency);
  const [amount, setAmount] = useState(recurrence?.recurrentAmount ?? 1);
  const [typed, setTyped] = useState(String(recurrence?.recurrentAmount ?? 1));
  const [unit, setUnit] = useState(recurrence?.recurrentFrequency ?? 'days');
  return (
    <div className="bl-due__recurrence" data-testid="recurrence-view">
      <button type="button" onClick={onBack}>
        ‹ {t('task_actions.back', 'Back')}
      </button>
      <label>
        <input type="radio" checked={!repeat} onChange={() => setRepeat(false)} /> {t('task_actions.dont_repeat', "Don't repeat")}
      </label>
      <label>
        <input type="radio" checked={repeat} onChange={() => setRepeat(true)} />{' '}
        {t('task_actions.repeat_every', 'Repeat every...')}
      </label>
      <div className="bl-menu__row">
        <input
          className="bl-due__amount"
          aria-label={t('task_actions.repeat_every', 'Repeat every...')}
          inputMode="numeric"
          value={typed}
          disabled={!repeat}
          onChange={(event) => {
            setTyped(event.target.value);
            setAmount((previous) => recurrenceAmount(event.target.value, previous));
          }}
          onBlur={() => setTyped(String(amount))}
        />
        <select value={unit} disabled={!repeat} onChange={(event) => setUnit(event.target.value)}>
          {RECURRENCE_UNITS.map((entry) => (
            <option key={entry.value} value={entry.value}>
              {t(entry.key, entry.text)}
            </option>
          ))}
        </select>
      </div>
      <div className="bl-menu__label">{t('task_actions.recurring_will', 'Recurring tasks will:')}</div>
      <div className="bl-menu__label">• {t('task_actions.duplicate_indefinitely', 'Duplicate indefinitely')}</div>
      <div className="bl-menu__label">
        • {t('task_actions.new_when_completed', 'Create a new task when the current one is completed')}
      </div>
      <div className="bl-menu__row">
        <button type="button" onClick={onBack}>
          {t('general.cancel', 'Cancel')}
        </button>
        <button
          type="button"
          data-testid="recurrence-save"
          onClick={() =>
            onSave(
              repeat
                ? { recurrentFrequency: unit, recurrentAmount: amount }
                : { recurrentFrequency: null, recurrentAmount: null },
            )
          }
        >
          {t('task_actions.save', 'Save')}
        </button>
      </div>
    </div>
  );
}

/** The due-date menu: quick choices, recurrence and a month calendar; every choice is sent at once. */
export function DueDateDropdownContent({ date, update, recurrence, onRecurrenceChange, onDone }: DueDateContentProps) {
  const { t, i18n } = useTranslation('global');
  const [recurring, setRecurring] = useState(false);
  const shown = date ? new Date(date) : new Date();
  const [month, setMonth] = useState({ year: shown.getFullYear(), month: shown.getMonth() });
  const selected = date ? new Date(date) : null;
  const choose = (value: string | null) => {
    update(value);
    onDone?.();
  };
  if (recurring) {
    return (
      <RecurrenceView
        recurrence={recurrence}
        onBack={() => setRecurring(false)}
        onSave={(value) => {
          onRecurrenceChange?.(value);
          setRecurring(false);
        }}
      />
    );
  }
  const monthName = formatDate(new Date(month.year, month.month, 1), { month: 'long', year: 'numeric' }, i18n.language);
  const step = (delta: number) =>
    setMonth(({ year, month: current }) => {
      const next = new Date(year, current + delta, 1);
      return { year: next.getFullYear(), month: next.getMonth() };
    });
  return (
    <div className="bl-due" data-testid="due-date-menu">
      <div className="bl-due__quick">
        <div className="bl-menu__label">{t('task_actions.quick_select', 'Quick select')}</div>
        {quickSelectDates().map((entry) => (
          <button key={entry.key} type="button" role="menuitem" onClick={() => choose(entry.date.toISOString())}>
            {t(QUICK_KEYS[entry.key], entry.text)}
            <span className="bl-due__weekday">{formatDate(entry.date, { weekday: 'short' }, i18n.language)}</span>
          </button>
        ))}
        {onRecurrenceChange && (
          <button
            type="button"
            role="menuitem"
            onClick={() => {
              if (!date) update(new Date().toISOString());
              setRecurring(true);
            }}
          >
            {t('task_actions.set_recurring', 'Set recurring')}
          </button>
        )}
      </div>
      <div className="bl-due__calendar">
        <div className="bl-menu__row">
          <button type="button" aria-label="‹" onClick={() => step(-1)}>
            ‹
          </button>
          <span className="bl-due__month">{monthName}</span>
          <button type="button" aria-label="›" onClick={() => step(1)}>
            ›
          </button>
        </div>
        <div className="bl-due__grid">
          {monthGrid(month.year, month.month)
            .flat()
            .map((day, index) =>
              day ? (
                <button
                  key={index}
                  type="button"
                  aria-pressed={
                    !!selected &&
                    selected.getFullYear() === month.year &&
                    selected.getMonth() === month.month &&
                    selected.getDate() === day
                  }
                  onClick={() => choose(localMidnightOf(month.year, month.month, day))}
                >
                  {day}
                </button>
              ) : (
                <span key={index} />
              ),
            )}
        </div>
        <button
          type="button"
          data-testid="clear-date"
          onClick={() => {
            if (recurrence?.recurrentFrequency) onRecurrenceChange?.({ recurrentFrequency: null, recurrentAmount: null });
            choose(null);
          }}
        >
          {t('task_actions.clear_date', 'Clear Date')}
        </button>
      </div>
    </div>
  );
}

export interface DueDateDropdownProps extends Omit<DueDateContentProps, 'onDone'> {
  place: 'taskview' | 'taskboard' | 'tasklist';
}

/** The due-date button of a card, a row or the task view, and its menu. */
export function DueDateDropdown({ place, ...content }: DueDateDropdownProps) {
  const { t, i18n } = useTranslation('global');
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const { date, recurrence } = content;
  const short = taskDeadline(date, new Date(), t('taskmanagement.today', 'Today'), i18n.language);
  let text: string = short;
  if (place === 'taskview') {
    text = date
      ? formatDate(date, { year: 'numeric', month: 'short', day: 'numeric' }, i18n.language)
      : t('task_actions.no_date', 'No date set');
  }
  const repeats =
    place === 'taskview' && recurrence?.recurrentFrequency
      ? recurrence.recurrentFrequency === 'days'
        ? t('task_actions.every_days', { count: recurrence.recurrentAmount ?? 1, defaultValue: 'Every {{count}} days' })
        : t('task_actions.repeats', { frequency: recurrence.recurrentFrequency, defaultValue: 'Repeats {{frequency}}' })
      : '';
  return (
    <>
      <button
        type="button"
        className="bl-control bl-task__due"
        data-testid="due-date-button"
        aria-label={`${t('general.duedate', 'Due Date')}: ${short || t('task_actions.no_date', 'No date set')}`}
        style={{ color: date ? deadlineColor(date) : undefined }}
        onClick={(event) => {
          event.stopPropagation();
          setAt(at ? null : belowElement(event.currentTarget));
        }}
      >
        <span aria-hidden>{place === 'taskboard' ? '📅' : '🕒'}</span>
        {text && <span>{text}</span>}
        {repeats && <span className="bl-menu__label">{repeats}</span>}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)}>
          <DueDateDropdownContent {...content} onDone={() => setAt(null)} />
        </Popover>
      )}
    </>
  );
}
