import { useTranslation } from 'react-i18next';
import { useDashboardStore } from '@/components/stores';
import { useTimerStore } from '@/components/stores/useTimerStore';
import { useStopAndSave, useStopwatch } from '@/hooks/tasks/use-stopwatch';
import { formatTimeDigital } from '@/hooks/tasks/time-format';
import '../../Modal/TaskView/task-view.css';

/**
 * The stopwatch while one exists: its task (which it opens), its time, pause or resume, and
 * stop, which records the time on the task. `compact` fits the narrow rail.
 */
export function GlobalTimerWidget({ compact = false }: { compact?: boolean }) {
  const { t } = useTranslation('global');
  const { activeTask, isRunning, seconds } = useStopwatch();
  const stopAndSave = useStopAndSave();
  if (!activeTask) return null;
  const openTask = () => useDashboardStore.getState().setModal('task', { id: activeTask.id });
  const mark = (
    <span className="bl-timer-widget__mark" style={{ background: isRunning ? '#4ed297' : '#fbd067' }} aria-hidden="true">
      ⏱
    </span>
  );
  const time = <span data-testid="timer-widget-time">{formatTimeDigital(seconds)}</span>;
  if (compact) {
    return (
      <button
        type="button"
        className="bl-timer-widget"
        data-testid="timer-widget"
        title={activeTask.name ?? ''}
        onClick={openTask}
      >
        {mark}
        {time}
      </button>
    );
  }
  return (
    <div className="bl-timer-widget" data-testid="timer-widget" data-running={isRunning || undefined}>
      {mark}
      <button type="button" className="bl-timer-widget__name" data-testid="timer-widget-task" onClick={openTask}>
        {activeTask.name}
      </button>
      {time}
      {isRunning ? (
        <button
          type="button"
          title={t('task_detail.pause_timer', 'Pause Timer')}
          data-testid="timer-widget-pause"
          onClick={() => useTimerStore.getState().pauseTimer()}
        >
          ❚❚
        </button>
      ) : (
        <button
          type="button"
          title={t('task_detail.resume_timer', 'Resume Timer')}
          data-testid="timer-widget-resume"
          onClick={() => useTimerStore.getState().resumeTimer()}
        >
          ▶
        </button>
      )}
      <button
        type="button"
        title={t('task_detail.stop_timer', 'Stop & Save Timer')}
        data-testid="timer-widget-stop"
        onClick={() => void stopAndSave()}
      >
        ■
      </button>
    </div>
  );
}
