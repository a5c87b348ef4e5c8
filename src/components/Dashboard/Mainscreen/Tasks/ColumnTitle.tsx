import { useEffect, useRef } from 'react';

export interface ColumnTitleProps {
  stateId: string;
  text: string;
  editing: boolean;
  onSave(value: string): void;
  onCancel(): void;
  onContextMenu?(event: React.MouseEvent): void;
}

/** Leaving the field too soon after editing began is the click that opened it, not a save. */
const SETTLE_MS = 120;

/** The column title, editable in place: Enter saves, Escape cancels, leaving saves. */
export function ColumnTitle({ stateId, text, editing, onSave, onCancel, onContextMenu }: ColumnTitleProps) {
  const ref = useRef<HTMLSpanElement>(null);
  const began = useRef(0);
  const focused = useRef(false);
  const done = useRef(false);

  useEffect(() => {
    const element = ref.current;
    if (!editing || !element) return;
    began.current = Date.now();
    focused.current = false;
    done.current = false;
    element.focus();
    const range = document.createRange();
    range.selectNodeContents(element);
    const selection = window.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(range);
  }, [editing]);

  const finish = (save: boolean) => {
    if (done.current) return;
    done.current = true;
    const value = (ref.current?.innerText ?? '').replace(/[\r\n]+$/, '');
    if (save && value.trim() && value !== text) onSave(value);
    else onCancel();
  };

  return (
    <span
      id={`text-dashboard-${stateId}`}
      ref={ref}
      className="bl-column__title"
      data-testid="column-title"
      contentEditable={editing}
      suppressContentEditableWarning
      onContextMenu={onContextMenu}
      onFocus={() => (focused.current = true)}
      onKeyDown={(event) => {
        if (!editing) return;
        // Space and Enter would otherwise start a keyboard drag of the column.
        event.stopPropagation();
        if (event.key === 'Enter' && !event.shiftKey) {
          event.preventDefault();
          finish(true);
        } else if (event.key === 'Escape') {
          event.preventDefault();
          finish(false);
        }
      }}
      onBlur={() => {
        if (editing && focused.current && Date.now() - began.current >= SETTLE_MS) finish(true);
      }}
    >
      {text}
    </span>
  );
}
