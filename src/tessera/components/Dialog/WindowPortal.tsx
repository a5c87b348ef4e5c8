import { useEffect, useState, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { PortalContainerContext } from './PortalContainerContext';

export interface WindowPortalProps {
  /** Another browser window of this page (e.g. a pop-out opened with window.open). */
  target: Window | null;
  children: ReactNode;
}

/**
 * Renders children into another window's document, carrying this page's style sheets
 * across, and makes that document the home of any dialog or pop-over opened inside, so
 * pop-ups appear in the window the user is looking at.
 */
export function WindowPortal({ target, children }: WindowPortalProps) {
  const [container, setContainer] = useState<HTMLElement | null>(null);

  useEffect(() => {
    if (!target || target.closed) return undefined;
    const doc = target.document;
    const copies: Node[] = [];
    document.querySelectorAll('style, link[rel="stylesheet"]').forEach((node) => {
      const copy = doc.importNode(node, true);
      doc.head.appendChild(copy);
      copies.push(copy);
    });
    doc.documentElement.setAttribute('data-theme', document.documentElement.getAttribute('data-theme') ?? 'light');
    const root = doc.createElement('div');
    root.setAttribute('data-window-portal', '');
    doc.body.appendChild(root);
    const timer = setTimeout(() => setContainer(root), 0);
    return () => {
      clearTimeout(timer);
      setContainer(null);
      root.remove();
      copies.forEach((copy) => copy.parentNode?.removeChild(copy));
    };
  }, [target]);

  if (!container) return null;
  return createPortal(<PortalContainerContext.Provider value={container}>{children}</PortalContainerContext.Provider>, container);
}
