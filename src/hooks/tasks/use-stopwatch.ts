import { useCallback, useEffect, useState } from 'react';
import { timerElapsed, timerRecord, useTimerStore } from '@/components/stores/useTimerStore';
import { useAddTimeEntry } from './use-time-entries';

/** The present time, refreshed every second while `running`. */
export function useNow(running: boolean): number {
  const [now, setNow] = useState(() => Date.now());
  // A stale time before the first tick only shows too little, never too much: elapsed time is clamped at 0.
  useEffect(() => {
    if (!running) return undefined;
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, [running]);
  return now;
}

/** The stopwatch as shown: its task, whether it runs, its whole seconds, refreshed every second. */
export function useStopwatch() {
  const timer = useTimerStore();
  const now = useNow(timer.isRunning);
  const seconds = Math.floor(timerElapsed(timer, now) / 1000);
  return { ...timer, seconds };
}

/**
 * Stops the stopwatch and records what it counted on its task. The stopwatch is cleared whether
 * or not the entry could be saved; the failure has its own toast.
 */
export function useStopAndSave() {
  const { addTimeEntry } = useAddTimeEntry();
  return useCallback(async () => {
    const timer = useTimerStore.getState();
    const record = timerRecord(timer);
    const taskId = timer.activeTask?.id;
    if (record && taskId) await addTimeEntry(taskId, record.duration, null, record.startTime);
    useTimerStore.getState().stopTimer();
  }, [addTimeEntry]);
}
