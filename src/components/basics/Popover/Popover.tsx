import { useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { usePortalContainer } from '@/tessera';
import './popover.css';
import { useDismiss } from './use-dismiss';

export interface PopoverProps {
  /** The point the menu opens from, in window coordinates. */
  at: { x: number; y: number };
  onClose(): void;
  children: ReactNode;
  testId?: string;
  className?: string;
}

/**
 * A menu drawn above the page at a point, so that a scrolling column cannot clip it; it is
 * moved back inside the window when it would overflow.
 */
export function Popover({ at, onClose, children, testId, className }: PopoverProps) {
  const ref = useRef<HTMLDivElement>(null);
  const container = usePortalContainer();
  const [place, setPlace] = useState(at);
  useDismiss(ref, onClose);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const { width, height } = element.getBoundingClientRect();
    const view = element.ownerDocument.defaultView;
    const maxX = (view?.innerWidth ?? 0) - width - 8;
    const maxY = (view?.innerHeight ?? 0) - height - 8;
    setPlace({ x: Math.max(8, Math.min(at.x, maxX)), y: Math.max(8, Math.min(at.y, maxY)) });
  }, [at]);
  return createPortal(
    <div
      ref={ref}
      role="menu"
      className={`bl-menu bl-popover ${className ?? ''}`}
      data-testid={testId}
      style={{ left: place.x, top: place.y }}
      onClick={(event) => event.stopPropagation()}
      onPointerDown={(event) => event.stopPropagation()}
    >
      {children}
    </div>,
    container ?? document.body,
  );
}

/** The point under an element, where its menu opens. */
export function belowElement(element: Element): { x: number; y: number } {
  const rect = element.getBoundingClientRect();
  return { x: rect.left, y: rect.bottom + 4 };
}
