import { useEffect, useRef, type CSSProperties, type ReactNode } from 'react';

export interface MenuProps {
  open: boolean;
  onClose(): void;
  children: ReactNode;
  /** Where the menu sits relative to its positioned parent. */
  placement?: 'below' | 'right' | 'below-end';
  label?: string;
  style?: CSSProperties;
}

const PLACEMENTS: Record<NonNullable<MenuProps['placement']>, CSSProperties> = {
  below: { top: '100%', left: 0 },
  'below-end': { top: '100%', right: 0 },
  right: { top: 0, left: '100%' },
};

/** A floating menu that closes on Escape or on a press outside it. */
export function Menu({ open, onClose, children, placement = 'below', label, style }: MenuProps) {
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onPointer = (event: PointerEvent) => {
      if (ref.current && !ref.current.contains(event.target as Node)) onClose();
    };
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    document.addEventListener('pointerdown', onPointer, true);
    document.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('pointerdown', onPointer, true);
      document.removeEventListener('keydown', onKey);
    };
  }, [open, onClose]);
  if (!open) return null;
  return (
    <div ref={ref} role="menu" aria-label={label} className="bl-menu" style={{ ...PLACEMENTS[placement], ...style }}>
      {children}
    </div>
  );
}

export function MenuItem({ onSelect, children, checked }: { onSelect(): void; children: ReactNode; checked?: boolean }) {
  return (
    <button type="button" role="menuitem" className="bl-menu-item" aria-checked={checked} onClick={onSelect}>
      {children}
      {checked && (
        <span className="bl-menu-check" aria-hidden="true">
          ✓
        </span>
      )}
    </button>
  );
}

export function MenuSeparator() {
  return <div role="separator" className="bl-menu-separator" />;
}
