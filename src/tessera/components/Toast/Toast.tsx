import { useRef, useState, type PointerEvent } from 'react';
import type { ToastParams } from '../../utils/toast-types';

/** Leftward drag, in pixels, past which a released toast is dismissed. */
export const SWIPE_DISMISS_PX = 60;

export interface ToastItemProps {
  toast: ToastParams & { id: number };
  onDismiss(id: number): void;
  closeLabel: string;
}

export function ToastItem({ toast, onDismiss, closeLabel }: ToastItemProps) {
  const [offset, setOffset] = useState(0);
  const start = useRef<number | null>(null);
  const variant = toast.variant ?? 'info';

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    start.current = event.clientX;
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (start.current === null) return;
    setOffset(Math.min(0, event.clientX - start.current));
  };
  const onPointerEnd = (event: PointerEvent<HTMLDivElement>) => {
    if (start.current === null) return;
    const dx = event.clientX - start.current;
    start.current = null;
    if (dx <= -SWIPE_DISMISS_PX) onDismiss(toast.id);
    else setOffset(0);
  };

  const runAction = () => {
    if (!toast.action) return;
    toast.action.onClick();
    onDismiss(toast.id);
  };

  const text = (
    <>
      <div className="ts-toast__title">{toast.title}</div>
      {toast.description !== undefined && <div className="ts-toast__description">{toast.description}</div>}
    </>
  );

  return (
    <div
      className="ts-toast"
      role="status"
      data-variant={variant}
      data-toast-id={toast.id}
      style={offset ? { transform: `translateX(${offset}px)`, opacity: 1 + offset / 200 } : undefined}
      onPointerDown={onPointerDown}
      onPointerMove={onPointerMove}
      onPointerUp={onPointerEnd}
      onPointerCancel={onPointerEnd}
    >
      <span className="ts-toast__dot" data-variant={variant} aria-hidden="true" />
      {toast.action ? (
        <button type="button" className="ts-toast__text" data-action="" onClick={runAction}>
          {text}
        </button>
      ) : (
        <div className="ts-toast__text">{text}</div>
      )}
      <button type="button" className="ts-close" aria-label={closeLabel} onClick={() => onDismiss(toast.id)}>
        ×
      </button>
    </div>
  );
}
