import { act, cleanup, render, screen } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { initializeI18n } from '@/locales/i18n';
import { useDashboardStore } from '@/components/stores';
import { SlideBar } from './SlideBar';

// The panel sits at the right of a 1200 px wide row, so the width is 1200 minus the pointer's x.
function renderOpenSlideBar() {
  useDashboardStore.getState().setSlidebar('calendar');
  const view = render(
    <MemoryRouter initialEntries={['/overview']}>
      <div data-row="">
        <SlideBar />
      </div>
    </MemoryRouter>,
  );
  const row = view.container.querySelector('[data-row]') as HTMLElement;
  row.getBoundingClientRect = () => ({ right: 1200 }) as DOMRect;
  return screen.getByRole('separator');
}

const pointer = (type: string, clientX: number) => new MouseEvent(type, { bubbles: true, clientX, button: 0 });

beforeAll(() => {
  initializeI18n('en');
});
beforeEach(() => {
  localStorage.clear();
  useDashboardStore.getState().setSlidebarWidth(440);
});
afterEach(() => {
  cleanup();
  useDashboardStore.getState().setSlidebar(null);
});

describe('slide-bar resize', () => {
  it('keeps a drag that moves and ends before the next render, and stops following afterwards', () => {
    const handle = renderOpenSlideBar();
    // One batch: press, move and release all land before React renders or runs effects.
    act(() => {
      handle.dispatchEvent(pointer('pointerdown', 760));
      window.dispatchEvent(pointer('pointermove', 700));
      window.dispatchEvent(pointer('pointerup', 700));
    });
    expect(localStorage.getItem('slidebar-width')).toBe('500');
    expect(screen.getByTestId('slidebar').style.width).toBe('500px');
    expect(document.body.style.cursor).toBe('');

    act(() => {
      window.dispatchEvent(pointer('pointermove', 900));
    });
    expect(localStorage.getItem('slidebar-width')).toBe('500');
  });

  it('bounds the width while dragging and shows the resize cursor until release', () => {
    const handle = renderOpenSlideBar();
    act(() => {
      handle.dispatchEvent(pointer('pointerdown', 760));
    });
    expect(document.body.style.cursor).toBe('col-resize');
    act(() => {
      window.dispatchEvent(pointer('pointermove', 10));
    });
    expect(localStorage.getItem('slidebar-width')).toBe('600');
    act(() => {
      window.dispatchEvent(pointer('pointermove', 1100));
      window.dispatchEvent(pointer('pointercancel', 1100));
    });
    expect(localStorage.getItem('slidebar-width')).toBe('350');
    expect(document.body.style.cursor).toBe('');
  });
});
