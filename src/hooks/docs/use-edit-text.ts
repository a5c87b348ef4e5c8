import { useCallback, useEffect, useRef, useState } from 'react';

const MAX_FOCUS_ATTEMPTS = 5;
const SAVE_GRACE_MS = 120;

function setEditingLook(element: HTMLElement, editing: boolean) {
  element.contentEditable = editing ? 'true' : 'false';
  element.tabIndex = editing ? 0 : -1;
  Object.assign(element.style, {
    outline: editing ? '1px solid #0fc8ef' : 'none',
    borderRadius: editing ? '4px' : '0',
    padding: editing ? '2px 4px' : '0',
    cursor: editing ? 'text' : 'default',
    overflow: editing ? 'visible' : 'hidden',
    webkitLineClamp: editing ? 'unset' : '1',
  });
}

function selectAll(element: HTMLElement): boolean {
  element.focus();
  const selection = window.getSelection();
  if (selection) {
    const range = document.createRange();
    range.selectNodeContents(element);
    selection.removeAllRanges();
    selection.addRange(range);
  }
  return document.activeElement === element;
}

/**
 * In-place rename of the element with the given DOM id: it becomes editable with its text
 * selected; Enter or leaving it saves, Escape gives up.
 */
export function useEditText({ id, onSave }: { id: string; onSave(text: string): void }) {
  const [isEditing, setEditing] = useState(false);
  const textRef = useRef<HTMLElement | null>(null);
  const finish = useRef<((save: boolean) => void) | null>(null);
  const saveRef = useRef(onSave);
  useEffect(() => {
    saveRef.current = onSave;
  }, [onSave]);

  const enableTextEditing = useCallback(() => {
    const element = document.getElementById(id);
    if (!element || finish.current) return;
    textRef.current = element;
    const startedAt = Date.now();
    let hadFocus = false;
    setEditingLook(element, true);
    setEditing(true);

    const stop = (event: Event) => event.stopPropagation();
    const onKey = (event: KeyboardEvent) => {
      if (event.key.startsWith('Arrow')) event.stopPropagation();
      if (event.key === 'Enter' && !event.shiftKey && !event.isComposing) {
        event.preventDefault();
        done(true);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        done(false);
      }
    };
    const onFocus = () => {
      hadFocus = true;
    };
    const maySave = () => hadFocus && Date.now() - startedAt >= SAVE_GRACE_MS;
    const onBlur = () => {
      if (maySave()) done(true);
    };
    const onOutsideDown = (event: MouseEvent) => {
      if (!element.contains(event.target as Node) && maySave()) done(true);
    };
    const done = (save: boolean) => {
      element.removeEventListener('mousedown', stop);
      element.removeEventListener('click', stop);
      element.removeEventListener('keydown', onKey);
      element.removeEventListener('focus', onFocus);
      element.removeEventListener('blur', onBlur);
      document.removeEventListener('keydown', onKey);
      document.removeEventListener('mousedown', onOutsideDown, true);
      finish.current = null;
      const text = (element.innerText ?? element.textContent ?? '').replace(/[\r\n]+$/, '');
      setEditingLook(element, false);
      setEditing(false);
      if (save) saveRef.current(text);
    };
    finish.current = done;
    element.addEventListener('mousedown', stop);
    element.addEventListener('click', stop);
    element.addEventListener('keydown', onKey);
    element.addEventListener('focus', onFocus);
    element.addEventListener('blur', onBlur);
    document.addEventListener('mousedown', onOutsideDown, true);

    // Menus that opened the rename still hold the focus for a moment: try a few times.
    let attempts = 0;
    const tryFocus = () => {
      attempts += 1;
      if (selectAll(element)) hadFocus = true;
      else if (attempts < MAX_FOCUS_ATTEMPTS) setTimeout(tryFocus, 10);
    };
    tryFocus();
    setTimeout(() => attempts < MAX_FOCUS_ATTEMPTS && document.activeElement !== element && tryFocus(), 0);
    setTimeout(() => attempts < MAX_FOCUS_ATTEMPTS && document.activeElement !== element && tryFocus(), 10);
  }, [id]);

  const saveChanges = useCallback(() => finish.current?.(true), []);
  useEffect(() => () => finish.current?.(false), []);
  return { enableTextEditing, saveChanges, isEditing, textRef };
}
