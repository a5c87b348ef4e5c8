import { useEffect, useRef } from 'react';

export interface ReadySignalProps {
  onReady(): void;
}

/** Reports once, after its first commit, that the screen above it has been painted. */
export function ReadySignal({ onReady }: ReadySignalProps) {
  const fired = useRef(false);
  useEffect(() => {
    if (fired.current) return;
    fired.current = true;
    onReady();
  }, [onReady]);
  return null;
}
