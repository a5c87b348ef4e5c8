/**
 * Turns the label with DOM id `labelId` into an editor in place: Enter or leaving it saves a
 * changed, non-blank name; Escape restores the old one. Does nothing when the label is gone.
 */
export function startInlineRename(labelId: string, save: (name: string) => void): void {
  const label = document.getElementById(labelId);
  if (!label) return;
  const before = label.textContent ?? '';
  label.contentEditable = 'plaintext-only';
  label.dataset.editing = 'true';
  label.focus();
  const selection = window.getSelection();
  if (selection) {
    const range = document.createRange();
    range.selectNodeContents(label);
    selection.removeAllRanges();
    selection.addRange(range);
  }
  const finish = (keep: boolean) => {
    label.removeEventListener('keydown', onKey);
    label.removeEventListener('blur', onBlur);
    label.contentEditable = 'false';
    delete label.dataset.editing;
    const name = (label.textContent ?? '').trim();
    if (keep && name && name !== before) save(name);
    else label.textContent = before;
  };
  const onKey = (event: KeyboardEvent) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      finish(true);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      event.stopPropagation();
      finish(false);
    }
  };
  const onBlur = () => finish(true);
  label.addEventListener('keydown', onKey);
  label.addEventListener('blur', onBlur);
}
