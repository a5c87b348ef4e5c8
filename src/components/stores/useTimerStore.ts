import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';

export const TIMER_STORAGE_KEY = 'timer-storage';

export interface TimedTask {
  id: string;
  name?: string | null;
  color?: string | null;
}

export interface TimerFields {
  activeTask: TimedTask | null;
  /** Milliseconds since the epoch when the running stretch began; null while paused. */
  startTime: number | null;
  /** Milliseconds of the stretches before the running one. */
  elapsedTime: number;
  isRunning: boolean;
  /** When the latest stretch began; kept while paused so that a paused stopwatch can still be saved. */
  lastStart?: number | null;
}

export interface TimerState extends TimerFields {
  startTimer(task: TimedTask): void;
  pauseTimer(): void;
  resumeTimer(): void;
  stopTimer(): void;
  resetTimer(): void;
}

const CLEARED: TimerFields = { activeTask: null, startTime: null, elapsedTime: 0, isRunning: false, lastStart: null };

/** Milliseconds on the stopwatch at `now`: the earlier stretches plus the running one. */
export function timerElapsed(timer: TimerFields, now: number = Date.now()): number {
  const running = timer.isRunning && timer.startTime !== null ? Math.max(0, now - timer.startTime) : 0;
  return timer.elapsedTime + running;
}

/**
 * What stopping records: whole seconds on the stopwatch and the start of its latest stretch, or
 * null when under a second has been counted. A paused stopwatch is recorded too, so that stopping
 * it does not lose the time already counted.
 */
export function timerRecord(timer: TimerFields, now: number = Date.now()): { duration: number; startTime: string } | null {
  const duration = Math.floor(timerElapsed(timer, now) / 1000);
  if (!timer.activeTask || duration <= 0) return null;
  const start = timer.startTime ?? timer.lastStart ?? now - duration * 1000;
  return { duration, startTime: new Date(start).toISOString() };
}

/** The client's one stopwatch; kept in local storage so that it survives a reload. */
export const useTimerStore = create<TimerState>()(
  persist(
    (set, get) => ({
      ...CLEARED,
      startTimer: (task) => {
        const current = get();
        if (current.activeTask?.id === task.id && current.isRunning) return;
        // Another task's stopwatch is replaced without saving its time.
        const now = Date.now();
        set({
          activeTask: { id: task.id, name: task.name ?? '', color: task.color ?? null },
          startTime: now,
          lastStart: now,
          elapsedTime: 0,
          isRunning: true,
        });
      },
      pauseTimer: () => {
        const current = get();
        if (!current.isRunning) return;
        set({ elapsedTime: timerElapsed(current), startTime: null, isRunning: false });
      },
      resumeTimer: () => {
        if (!get().activeTask || get().isRunning) return;
        const now = Date.now();
        set({ startTime: now, lastStart: now, isRunning: true });
      },
      stopTimer: () => set(CLEARED),
      resetTimer: () => set(CLEARED),
    }),
    {
      name: TIMER_STORAGE_KEY,
      storage: createJSONStorage(() => localStorage),
      partialize: ({ activeTask, startTime, elapsedTime, isRunning, lastStart }) => ({
        activeTask,
        startTime,
        elapsedTime,
        isRunning,
        lastStart,
      }),
    },
  ),
);
