import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BlLoading } from './BlLoading';
import { DARK_LOADING, LIGHT_LOADING, loadingColors } from './theme';

afterEach(() => {
  cleanup();
  document.documentElement.removeAttribute('data-theme');
  localStorage.clear();
});

describe('BlLoading', () => {
  it.each([
    ['light', null, LIGHT_LOADING],
    ['dark', 'false', DARK_LOADING],
    [null, 'false', LIGHT_LOADING],
    [null, 'true', DARK_LOADING],
    [null, null, DARK_LOADING],
  ])('data-theme %s with darkmode %s picks its colours', (theme, darkmode, expected) => {
    if (theme) document.documentElement.setAttribute('data-theme', theme);
    if (darkmode !== null) localStorage.setItem('darkmode', darkmode);
    expect(loadingColors()).toEqual(expected);
  });

  it('reports the end of its own fade only, and shows the logo first', () => {
    const onFaded = vi.fn();
    const { rerender } = render(<BlLoading onFaded={onFaded} />);
    const cover = screen.getByTestId('bl-loading');
    expect(cover.textContent).toBe('Brisklane');
    fireEvent.transitionEnd(cover);
    expect(onFaded).not.toHaveBeenCalled();
    rerender(<BlLoading state="fading" onFaded={onFaded} />);
    fireEvent.transitionEnd(cover.querySelector('.bl-loading__mark')!);
    expect(onFaded).not.toHaveBeenCalled();
    const end = new Event('transitionend', { bubbles: true });
    Object.defineProperty(end, 'propertyName', { value: 'opacity' });
    cover.dispatchEvent(end);
    expect(onFaded).toHaveBeenCalledTimes(1);
  });
});
