import { FormattingToolbar, getFormattingToolbarItems, useBlockNoteEditor } from '@blocknote/react';
import { useEffect, useRef, useState, type MouseEvent, type PointerEvent } from 'react';
import { useTranslation } from 'react-i18next';
import { useAiToolContext } from './ai/ai-context';
import { AiToolPanel, ToolbarButton } from './ai/toolbar';

export type InsertKind = 'table' | 'image' | 'video' | 'audio' | 'file';

const INSERTS: { kind: InsertKind; key: string; fallback: string }[] = [
  { kind: 'table', key: 'composer.insert_table', fallback: 'Table' },
  { kind: 'image', key: 'composer.insert_image', fallback: 'Image' },
  { kind: 'video', key: 'composer.insert_video', fallback: 'Video' },
  { kind: 'audio', key: 'composer.insert_audio', fallback: 'Audio' },
  { kind: 'file', key: 'composer.insert_file', fallback: 'File' },
];

const FADE_THRESHOLD_PX = 10;
const RECHECK_DELAYS_MS = [0, 100, 300];

/** The block an insert button adds: a 2 × 3 table of empty cells, or an empty file block to upload into. */
export function insertedBlock(kind: InsertKind) {
  if (kind !== 'table') return { type: kind };
  const cell = () => [{ type: 'text', text: '', styles: {} }];
  const row = () => ({ cells: [cell(), cell(), cell()] });
  return { type: 'table', content: { type: 'tableContent', rows: [row(), row()] } };
}

/** How far the on-screen keyboard covers the window's bottom; 0 without one. */
function keyboardInset() {
  const viewport = window.visualViewport;
  if (!viewport) return 0;
  return Math.max(0, window.innerHeight - viewport.height - viewport.offsetTop);
}

function useKeyboardInset() {
  const [inset, setInset] = useState(keyboardInset);
  useEffect(() => {
    const viewport = window.visualViewport;
    const update = () => setInset(keyboardInset());
    viewport?.addEventListener('resize', update);
    viewport?.addEventListener('scroll', update);
    return () => {
      viewport?.removeEventListener('resize', update);
      viewport?.removeEventListener('scroll', update);
    };
  }, []);
  return inset;
}

/**
 * A strip that scrolls sideways without a scroll bar; dragging moves it twice as far as the
 * pointer, and fades show on a side that hides more than a few pixels.
 */
export function MobileFormattingToolbar({ children }: { children: React.ReactNode }) {
  const strip = useRef<HTMLDivElement>(null);
  const [fades, setFades] = useState({ left: false, right: false });
  const drag = useRef<{ x: number; scroll: number } | null>(null);

  useEffect(() => {
    const element = strip.current;
    if (!element) return;
    const measure = () =>
      setFades({
        left: element.scrollLeft > FADE_THRESHOLD_PX,
        right: element.scrollWidth - element.clientWidth - element.scrollLeft > FADE_THRESHOLD_PX,
      });
    const timers = RECHECK_DELAYS_MS.map((ms) => setTimeout(measure, ms));
    const observer = new MutationObserver(measure);
    observer.observe(element, { subtree: true, childList: true, attributes: true });
    element.addEventListener('scroll', measure);
    window.addEventListener('resize', measure);
    return () => {
      timers.forEach(clearTimeout);
      observer.disconnect();
      element.removeEventListener('scroll', measure);
      window.removeEventListener('resize', measure);
    };
  }, []);

  const onPointerDown = (event: PointerEvent<HTMLDivElement>) => {
    drag.current = { x: event.clientX, scroll: strip.current?.scrollLeft ?? 0 };
  };
  const onPointerMove = (event: PointerEvent<HTMLDivElement>) => {
    if (!drag.current || !strip.current) return;
    strip.current.scrollLeft = drag.current.scroll - 2 * (event.clientX - drag.current.x);
  };
  const endDrag = () => {
    drag.current = null;
  };
  // Pressing a control keeps the editor's focus, so the selection the control acts on stays.
  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    if ((event.target as HTMLElement).closest('button, input, select')) event.preventDefault();
  };

  return (
    <div className={`mobile-toolbar${fades.left ? ' fade-left' : ''}${fades.right ? ' fade-right' : ''}`}>
      <div
        ref={strip}
        className="mobile-toolbar-strip"
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={endDrag}
        onPointerCancel={endDrag}
        onMouseDown={onMouseDown}
      >
        {children}
      </div>
    </div>
  );
}

/** The formatting bar of narrow screens: fixed to the window's bottom, above the keyboard. */
export function MobileToolbarBar() {
  const { t } = useTranslation('global');
  const editor = useBlockNoteEditor();
  const inset = useKeyboardInset();
  const { toolbar } = useAiToolContext();
  const insert = (kind: InsertKind) => {
    const block = editor.getTextCursorPosition().block;
    editor.insertBlocks([insertedBlock(kind) as never], block, 'after');
    editor.focus();
  };
  return (
    <div
      className="mobile-toolbar-bar"
      data-testid="mobile-toolbar"
      style={{ bottom: inset, paddingBottom: inset === 0 ? 'env(safe-area-inset-bottom)' : undefined }}
    >
      {toolbar === 'ai' ? (
        <AiToolPanel />
      ) : (
        <MobileFormattingToolbar>
          <FormattingToolbar>
            <ToolbarButton key="aiButton" />
            {getFormattingToolbarItems()}
          </FormattingToolbar>
          {INSERTS.map(({ kind, key, fallback }) => (
            <button key={kind} type="button" className="mobile-toolbar-insert" onClick={() => insert(kind)}>
              {t(key, fallback)}
            </button>
          ))}
        </MobileFormattingToolbar>
      )}
    </div>
  );
}

const NARROW_QUERY = '(max-width: 768px)';

/** Whether the window is phone-narrow, followed as it resizes. */
export function useNarrowScreen() {
  const [narrow, setNarrow] = useState(() => window.matchMedia?.(NARROW_QUERY).matches ?? false);
  useEffect(() => {
    const query = window.matchMedia?.(NARROW_QUERY);
    if (!query) return;
    const update = () => setNarrow(query.matches);
    query.addEventListener('change', update);
    return () => query.removeEventListener('change', update);
  }, []);
  return narrow;
}

/** Whether focus is inside the element; moves between its own parts do not count as leaving. */
export function useFocusWithin(element: React.RefObject<HTMLElement | null>) {
  const [focused, setFocused] = useState(false);
  useEffect(() => {
    const node = element.current;
    if (!node) return;
    const onIn = () => setFocused(true);
    const onOut = (event: FocusEvent) => {
      if (!node.contains(event.relatedTarget as Node | null)) setFocused(false);
    };
    node.addEventListener('focusin', onIn);
    node.addEventListener('focusout', onOut);
    return () => {
      node.removeEventListener('focusin', onIn);
      node.removeEventListener('focusout', onOut);
    };
  }, [element]);
  return focused;
}
