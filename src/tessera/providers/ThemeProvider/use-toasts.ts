import { useCallback, useEffect, useRef, useState } from 'react';
import { DEFAULT_TOAST_DURATION, type ToastParams } from '../../utils/toast-types';

export type ToastEntry = ToastParams & { id: number };

// setTimeout treats anything above this as 0 and would close the toast at once.
const MAX_TIMER_MS = 2_147_483_647;

export function useToasts() {
  const [toasts, setToasts] = useState<ToastEntry[]>([]);
  const nextId = useRef(0);
  const timers = useRef(new Map<number, ReturnType<typeof setTimeout>>());
  const live = useRef(new Map<number, ToastEntry>());

  const dismiss = useCallback((id: number) => {
    const entry = live.current.get(id);
    if (!entry) return;
    live.current.delete(id);
    const timer = timers.current.get(id);
    if (timer !== undefined) clearTimeout(timer);
    timers.current.delete(id);
    setToasts((list) => list.filter((t) => t.id !== id));
    entry.onClose?.();
  }, []);

  const showToast = useCallback(
    (params: ToastParams) => {
      nextId.current += 1;
      const entry: ToastEntry = { ...params, id: nextId.current };
      live.current.set(entry.id, entry);
      setToasts((list) => [...list, entry]);
      const duration = params.duration ?? DEFAULT_TOAST_DURATION;
      if (Number.isFinite(duration) && duration <= MAX_TIMER_MS) {
        timers.current.set(
          entry.id,
          setTimeout(() => dismiss(entry.id), Math.max(0, duration)),
        );
      }
    },
    [dismiss],
  );

  useEffect(() => {
    const pending = timers.current;
    return () => {
      pending.forEach((timer) => clearTimeout(timer));
      pending.clear();
    };
  }, []);

  return { toasts, showToast, dismiss };
}
