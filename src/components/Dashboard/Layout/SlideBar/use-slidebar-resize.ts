import { useCallback, useEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type RefObject } from 'react';
import { widthFromPointer } from './slidebar-resize';

/**
 * Resizing the slide-bar by its handle. The window listeners are attached inside the press
 * handler itself, not by an effect after the next render: a quick drag can move and release
 * the pointer before React has rendered, and those events would be lost, leaving the new
 * width unsaved and the drag still following a pointer with no button held.
 */
export function useSlidebarResize(panel: RefObject<HTMLElement | null>, setWidth: (width: number) => void) {
  const [resizing, setResizing] = useState(false);
  const endResize = useRef<(() => void) | null>(null);

  useEffect(() => () => endResize.current?.(), []);

  const onPointerDown = useCallback(
    (event: ReactPointerEvent) => {
      if (event.button !== 0) return;
      event.preventDefault();
      endResize.current?.();
      const container = panel.current?.parentElement;
      const body = document.body.style;
      const previous = { cursor: body.cursor, userSelect: body.userSelect };
      const onMove = (move: PointerEvent) => {
        const right = container?.getBoundingClientRect().right ?? window.innerWidth;
        setWidth(widthFromPointer(right, move.clientX));
      };
      const end = () => {
        window.removeEventListener('pointermove', onMove);
        window.removeEventListener('pointerup', end);
        window.removeEventListener('pointercancel', end);
        body.cursor = previous.cursor;
        body.userSelect = previous.userSelect;
        endResize.current = null;
        setResizing(false);
      };
      body.cursor = 'col-resize';
      body.userSelect = 'none';
      window.addEventListener('pointermove', onMove);
      window.addEventListener('pointerup', end);
      window.addEventListener('pointercancel', end);
      endResize.current = end;
      setResizing(true);
    },
    [panel, setWidth],
  );

  return { resizing, onPointerDown };
}
