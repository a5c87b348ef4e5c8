import { createContext, useContext } from 'react';

/**
 * Where dialogs and pop-overs render. Null means the main document's body; a pop-out
 * window (the meeting window) provides an element of its own document so that its
 * pop-ups appear there and not behind it in the opener.
 */
export const PortalContainerContext = createContext<HTMLElement | null>(null);

export function usePortalContainer(): HTMLElement | null {
  const container = useContext(PortalContainerContext);
  if (container) return container;
  return typeof document === 'undefined' ? null : document.body;
}
