import { afterEach, describe, expect, it, vi } from 'vitest';
import { PRINT_CLEANUP_MS, printDocument } from './print-export';

afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
  document.title = '';
});

describe('printDocument', () => {
  it('prints a copy of the open document without a title, and cleans up on afterprint', () => {
    document.title = 'Brisklane';
    document.body.innerHTML = '<div id="full-document"><h1>Plan</h1></div>';
    const print = vi.spyOn(window, 'print').mockImplementation(() => {
      expect(document.title).toBe('');
      expect(document.querySelector('#print-root h1')?.textContent).toBe('Plan');
    });
    expect(printDocument()).toBe(true);
    expect(print).toHaveBeenCalledOnce();
    window.dispatchEvent(new Event('afterprint'));
    expect(document.title).toBe('Brisklane');
    expect(document.getElementById('print-root')).toBeNull();
    expect(document.getElementById('full-document')).not.toBeNull();
  });

  it('cleans up after a while when the browser never says printing ended', () => {
    vi.useFakeTimers();
    document.title = 'Brisklane';
    document.body.innerHTML = '<div id="doc">x</div>';
    vi.spyOn(window, 'print').mockImplementation(() => undefined);
    printDocument();
    vi.advanceTimersByTime(PRINT_CLEANUP_MS - 1);
    expect(document.getElementById('print-root')).not.toBeNull();
    vi.advanceTimersByTime(1);
    expect(document.getElementById('print-root')).toBeNull();
    expect(document.title).toBe('Brisklane');
    expect(document.head.querySelectorAll('style').length).toBe(0);
  });

  it('does nothing when no document is open', () => {
    const print = vi.spyOn(window, 'print').mockImplementation(() => undefined);
    expect(printDocument()).toBe(false);
    expect(print).not.toHaveBeenCalled();
  });
});
