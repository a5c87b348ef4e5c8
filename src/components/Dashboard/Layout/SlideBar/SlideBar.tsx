import { Suspense, useRef } from 'react';
import { useLocation } from 'react-router-dom';
import { useDashboardStore } from '@/components/stores';
import { clampSlidebarWidth } from '@/components/stores/slidebar-width';
import { lazyWithRetry } from '@/utils/startup/lazy-with-retry';
import { slidebarOpen } from './slidebar-resize';
import { SlideChat } from './SlideChat';
import { useSlidebarResize } from './use-slidebar-resize';

export const HANDLE_WIDTH = 9;

const Agenda = lazyWithRetry(() => import('@/components/Events/Agenda'));

/** The right-hand panel: the agenda, or one chat in its small form. */
export function SlideBar() {
  const { pathname } = useLocation();
  const slidebar = useDashboardStore((s) => s.slidebar);
  const chatId = useDashboardStore((s) => s.chatId);
  const storedWidth = useDashboardStore((s) => s.slidebarWidth);
  const setSlidebarWidth = useDashboardStore((s) => s.setSlidebarWidth);
  const ref = useRef<HTMLDivElement>(null);
  const { resizing, onPointerDown } = useSlidebarResize(ref, setSlidebarWidth);
  const open = slidebarOpen(slidebar, chatId, pathname);

  const width = open ? clampSlidebarWidth(storedWidth) : 0;
  return (
    <div
      ref={ref}
      className="bl-slidebar"
      data-testid="slidebar"
      data-open={open || undefined}
      style={{ width, transition: resizing ? 'none' : 'width 150ms' }}
    >
      {open && (
        <>
          <div
            className="bl-slidebar-handle"
            role="separator"
            aria-orientation="vertical"
            aria-valuenow={width}
            style={{ width: HANDLE_WIDTH, left: -Math.floor(HANDLE_WIDTH / 2) }}
            onPointerDown={onPointerDown}
          />
          {slidebar === 'calendar' ? (
            <Suspense fallback={null}>
              <Agenda />
            </Suspense>
          ) : (
            chatId && <SlideChat chatId={chatId} />
          )}
        </>
      )}
    </div>
  );
}
