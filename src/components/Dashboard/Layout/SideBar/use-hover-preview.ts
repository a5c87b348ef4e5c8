import { useCallback, useEffect, useRef, useState } from 'react';
import type { PreviewKey } from '../../dashboard-route';

export const PREVIEW_DELAY_MS = 1000;

/**
 * The rail's hover preview: an entry rested on for a second becomes the preview, so
 * sweeping the pointer across the rail does not rebuild the panel.
 */
export function useHoverPreview() {
  const [preview, setPreview] = useState<PreviewKey | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const cancel = useCallback(() => {
    clearTimeout(timer.current);
    timer.current = undefined;
  }, []);
  const enterEntry = useCallback(
    (key: PreviewKey) => {
      cancel();
      timer.current = setTimeout(() => setPreview(key), PREVIEW_DELAY_MS);
    },
    [cancel],
  );
  const leaveSidebar = useCallback(() => {
    cancel();
    setPreview(null);
  }, [cancel]);
  useEffect(() => cancel, [cancel]);
  return { preview, enterEntry, leaveEntries: cancel, leaveSidebar };
}
