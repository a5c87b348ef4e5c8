import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import type { Task, TrackingTime } from '@/js/types';
import { belowElement, Popover } from '@/components/basics/Popover';
import { timerRecord, useTimerStore } from '@/components/stores/useTimerStore';
import { generateCuid } from '@/hooks/spaces/generate-cuid';
import { useStopwatch } from '@/hooks/tasks/use-stopwatch';
import { formatTime, parseDuration } from '@/hooks/tasks/time-format';
import { useCurrentUser } from '@/hooks/users';

const QUICK_DURATIONS = ['15m', '30m', '1h'];

/** A local date-and-time field's value for a moment. */
function localInputValue(date: Date): string {
  const shifted = new Date(date.getTime() - date.getTimezoneOffset() * 60_000);
  return shifted.toISOString().slice(0, 16);
}

const entryStart = (date: string | null | undefined) =>
  date ? new Date(date).toLocaleString('en-US', { month: 'short', day: 'numeric', hour: 'numeric', minute: '2-digit' }) : '';

function ManualEntry({ onAdd, onCancel }: { onAdd(seconds: number, start: Date): void; onCancel(): void }) {
  const { t } = useTranslation('global');
  const [duration, setDuration] = useState('');
  const [start, setStart] = useState(() => localInputValue(new Date()));
  return (
    <div className="bl-track__manual" data-testid="manual-entry">
      <div className="bl-menu__row">
        <strong>{t('task_detail.manual_entry', 'Manual Entry')}</strong>
        <button type="button" onClick={onCancel}>
          {t('general.cancel', 'Cancel')}
        </button>
      </div>
      <label>{t('task_detail.duration', 'Duration')}</label>
      <div className="bl-menu__row">
        {QUICK_DURATIONS.map((quick) => (
          <button key={quick} type="button" onClick={() => setDuration(quick)}>
            {quick}
          </button>
        ))}
      </div>
      <input
        data-testid="manual-duration"
        value={duration}
        placeholder={t('task_detail.duration_placeholder', 'e.g. 1h, 30m, 1h 30m')}
        onChange={(event) => setDuration(event.target.value)}
      />
      <label>{t('task_detail.start_time', 'Start Time')}</label>
      <input type="datetime-local" value={start} onChange={(event) => setStart(event.target.value)} />
      <button
        type="button"
        data-testid="manual-add"
        disabled={!duration.trim()}
        onClick={() => {
          const seconds = parseDuration(duration);
          const when = new Date(start);
          if (seconds > 0) onAdd(seconds, Number.isNaN(when.getTime()) ? new Date() : when);
        }}
      >
        {t('task_detail.add_time_entry', 'Add Time Entry')}
      </button>
    </div>
  );
}

/** The "Track Time" row: the stopwatch of this task, manual entries and the list of entries. */
export function TrackTime({ task, update }: { task: Task; update(change: Partial<Task>): unknown }) {
  const { t } = useTranslation('global');
  const { user, userId } = useCurrentUser();
  const stopwatch = useStopwatch();
  const [at, setAt] = useState<{ x: number; y: number } | null>(null);
  const [manual, setManual] = useState(false);
  const entries = (task.trackingTimes ?? []).filter((entry): entry is TrackingTime => !!entry?.id);
  const recorded = entries.reduce((total, entry) => total + (entry.duration ?? 0), 0);
  const mine = stopwatch.activeTask?.id === task.id;
  const total = recorded + (mine ? stopwatch.seconds : 0);

  const append = (duration: number, startTime: string) => {
    const entry: TrackingTime = {
      __typename: 'TrackingTime',
      id: generateCuid(),
      duration,
      startTime,
      description: null,
      createdAt: new Date().toISOString(),
      user: (user ?? { id: userId ?? '' }) as TrackingTime['user'],
    };
    return update({ trackingTimes: [...entries, entry] });
  };
  const stop = async () => {
    const record = timerRecord(useTimerStore.getState());
    useTimerStore.getState().stopTimer();
    if (record) await append(record.duration, record.startTime);
  };

  let label = total > 0 ? formatTime(total) : t('task_detail.no_time', 'No time tracked');
  if (mine) label = `${stopwatch.isRunning ? '❚❚' : '▶'} ${formatTime(total)}`;
  return (
    <>
      <button
        type="button"
        className={`bl-track__button${mine ? ' is-active' : ''}`}
        data-testid="track-time"
        onClick={(event) => setAt(belowElement(event.currentTarget))}
      >
        {label}
      </button>
      {at && (
        <Popover at={at} onClose={() => setAt(null)} testId="track-time-menu" className="bl-track">
          <strong>{t('task_detail.timer', 'Timer')}</strong>
          {!mine ? (
            <button
              type="button"
              data-testid="timer-start"
              onClick={() => useTimerStore.getState().startTimer({ id: task.id, name: task.name, color: task.color })}
            >
              {t('task_detail.start_timer', 'Start Timer')}
            </button>
          ) : (
            <div className="bl-menu__row">
              <span data-testid="timer-elapsed">{formatTime(stopwatch.seconds)}</span>
              {stopwatch.isRunning ? (
                <button type="button" data-testid="timer-pause" onClick={() => useTimerStore.getState().pauseTimer()}>
                  {t('task_detail.pause', 'Pause')}
                </button>
              ) : (
                <button type="button" data-testid="timer-resume" onClick={() => useTimerStore.getState().resumeTimer()}>
                  {t('task_detail.resume', 'Resume')}
                </button>
              )}
              <button type="button" data-testid="timer-stop" onClick={() => void stop()}>
                {t('task_detail.stop', 'Stop')}
              </button>
            </div>
          )}
          {manual ? (
            <ManualEntry
              onCancel={() => setManual(false)}
              onAdd={(seconds, start) => {
                setManual(false);
                void append(seconds, start.toISOString());
              }}
            />
          ) : (
            <button type="button" data-testid="manual-open" onClick={() => setManual(true)}>
              + {t('task_detail.add_manual', 'Add Manual Entry')}
            </button>
          )}
          {total > 0 && (
            <span>
              {t('task_detail.total_tracked', 'Total tracked:')} <strong data-testid="tracked-total">{formatTime(total)}</strong>
            </span>
          )}
          {entries.length > 0 && (
            <>
              <strong>{t('task_detail.time_entries', 'Time Entries')}</strong>
              <ul className="bl-track__entries">
                {entries.map((entry) => (
                  <li key={entry.id} data-testid="time-entry">
                    {entry.user?.profileImg && (
                      <img
                        className="bl-taskview__avatar"
                        src={entry.user.profileImg}
                        alt=""
                        title={[entry.user.firstname, entry.user.lastname].filter(Boolean).join(' ')}
                      />
                    )}
                    <span>{formatTime(entry.duration ?? 0)}</span>
                    <span className="bl-taskview__muted">{entryStart(entry.startTime)}</span>
                    <button
                      type="button"
                      aria-label={t('task_detail.delete', 'Delete')}
                      data-testid="time-entry-delete"
                      onClick={() => void update({ trackingTimes: entries.filter((other) => other.id !== entry.id) })}
                    >
                      ×
                    </button>
                  </li>
                ))}
              </ul>
            </>
          )}
        </Popover>
      )}
    </>
  );
}
