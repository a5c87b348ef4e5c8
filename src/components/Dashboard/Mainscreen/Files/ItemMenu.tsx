import { useState, type ReactNode } from 'react';
import { BlMore } from '@/tessera';
import { Menu } from '@/components/Dashboard/Layout/Menu';

export interface ItemMenuProps {
  /** Open from outside (a right-click); the "…" button opens it too. */
  open?: boolean;
  onOpenChange?(open: boolean): void;
  disabled?: boolean;
  label: string;
  /** The entries, mounted only while the menu is open. */
  children(close: () => void): ReactNode;
}

/** The "…" button of a card or row and the menu it opens. */
export function ItemMenu({ open, onOpenChange, disabled = false, label, children }: ItemMenuProps) {
  const [own, setOwn] = useState(false);
  const isOpen = open ?? own;
  const setOpen = (next: boolean) => {
    if (open === undefined) setOwn(next);
    onOpenChange?.(next);
  };
  const close = () => setOpen(false);
  return (
    <span className="bl-item-menu" data-open={isOpen || undefined} onClick={(event) => event.stopPropagation()}>
      <button
        type="button"
        className="bl-item-menu__button"
        aria-label={label}
        aria-haspopup="menu"
        aria-expanded={isOpen}
        disabled={disabled}
        data-testid="item-menu-button"
        onClick={() => setOpen(!isOpen)}
      >
        <BlMore size={16} />
      </button>
      <Menu open={isOpen} onClose={close} placement="below-end" label={label}>
        {isOpen && children(close)}
      </Menu>
    </span>
  );
}
