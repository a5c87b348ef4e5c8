import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useId,
  useRef,
  useState,
  type HTMLAttributes,
  type ReactNode,
} from 'react';
import { createPortal } from 'react-dom';
import { usePortalContainer } from './PortalContainerContext';

const ANIMATION_MS = 150;

interface DialogState {
  open: boolean;
  setOpen(open: boolean): void;
  titleId: string;
  descriptionId: string;
}

const DialogContext = createContext<DialogState | null>(null);

function useDialogState(part: string): DialogState {
  const state = useContext(DialogContext);
  if (!state) throw new Error(`Dialog.${part} must be used within a Dialog`);
  return state;
}

export interface DialogProps {
  open?: boolean;
  defaultOpen?: boolean;
  onOpenChange?(open: boolean): void;
  children: ReactNode;
}

function DialogRoot({ open, defaultOpen = false, onOpenChange, children }: DialogProps) {
  const [uncontrolled, setUncontrolled] = useState(defaultOpen);
  const isOpen = open ?? uncontrolled;
  const setOpen = useCallback(
    (next: boolean) => {
      if (open === undefined) setUncontrolled(next);
      onOpenChange?.(next);
    },
    [open, onOpenChange],
  );
  const titleId = useId();
  const descriptionId = useId();
  return <DialogContext.Provider value={{ open: isOpen, setOpen, titleId, descriptionId }}>{children}</DialogContext.Provider>;
}

export interface DialogContentProps extends HTMLAttributes<HTMLDivElement> {
  variant?: 'light' | 'dark' | 'none';
  enableClose?: boolean;
  /** Runs as the opening animation starts (e.g. to focus a field). */
  onOpen?(): void;
}

function DialogContent({ variant = 'dark', enableClose = true, onOpen, children, className, ...rest }: DialogContentProps) {
  const { open, setOpen, titleId, descriptionId } = useDialogState('Content');
  const container = usePortalContainer();
  const [lastOpen, setLastOpen] = useState(open);
  const [closing, setClosing] = useState(false);
  if (open !== lastOpen) {
    setLastOpen(open);
    setClosing(!open);
  }
  const onOpenRef = useRef(onOpen);
  useEffect(() => {
    onOpenRef.current = onOpen;
  });

  useEffect(() => {
    if (open) onOpenRef.current?.();
  }, [open]);

  useEffect(() => {
    if (!closing) return undefined;
    const timer = setTimeout(() => setClosing(false), ANIMATION_MS);
    return () => clearTimeout(timer);
  }, [closing]);

  useEffect(() => {
    if (!open) return undefined;
    const doc = container?.ownerDocument ?? document;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        event.stopPropagation();
        setOpen(false);
      }
    };
    doc.addEventListener('keydown', onKey);
    return () => doc.removeEventListener('keydown', onKey);
  }, [open, setOpen, container]);

  if ((!open && !closing) || !container) return null;
  const state = open ? 'open' : 'closing';
  return createPortal(
    <>
      {variant !== 'none' && (
        <div className="ts-dialog-overlay" data-variant={variant} data-state={state} onClick={() => setOpen(false)} />
      )}
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={descriptionId}
        className={className ? `ts-dialog-content ${className}` : 'ts-dialog-content'}
        data-state={state}
        {...rest}
      >
        {children}
        {enableClose && (
          <button type="button" className="ts-close" aria-label="Close" onClick={() => setOpen(false)}>
            ×
          </button>
        )}
      </div>
    </>,
    container,
  );
}

function DialogTitle({ className, ...rest }: HTMLAttributes<HTMLHeadingElement>) {
  const { titleId } = useDialogState('Title');
  return <h2 id={titleId} className={className ?? 'ts-service-dialog__title'} {...rest} />;
}

function DialogDescription(props: HTMLAttributes<HTMLParagraphElement>) {
  const { descriptionId } = useDialogState('Description');
  return <p id={descriptionId} {...props} />;
}

function DialogClose({ children, ...rest }: HTMLAttributes<HTMLButtonElement>) {
  const { setOpen } = useDialogState('Close');
  return (
    <button type="button" {...rest} onClick={() => setOpen(false)}>
      {children}
    </button>
  );
}

function DialogTrigger({ children, ...rest }: HTMLAttributes<HTMLButtonElement>) {
  const { setOpen } = useDialogState('Trigger');
  return (
    <button type="button" {...rest} onClick={() => setOpen(true)}>
      {children}
    </button>
  );
}

export const Dialog = Object.assign(DialogRoot, {
  Content: DialogContent,
  Title: DialogTitle,
  Description: DialogDescription,
  Close: DialogClose,
  Trigger: DialogTrigger,
});
