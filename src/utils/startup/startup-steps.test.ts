import { afterEach, describe, expect, it, vi } from 'vitest';
import { initializeAnalytics } from './analytics';
import { getDisplayMode, isPWA } from './display-mode';
import { polyfillRequestIdleCallback } from './idle-callback';
import { initializeTheme, themeForPath } from './theme';
import { silenceConsole } from './silence-console';

describe('themeForPath', () => {
  it.each([
    ['/signin', 'true', 'light'],
    ['/signup/verify', 'true', 'light'],
    ['/overview', 'true', 'dark'],
    ['/overview', 'false', 'light'],
    ['/overview', null, 'light'],
  ])('%s with darkmode %s is %s', (path, darkmode, theme) => expect(themeForPath(path, darkmode)).toBe(theme));

  it('writes the theme to the document element', () => {
    localStorage.setItem('darkmode', 'true');
    expect(initializeTheme('/chats')).toBe('dark');
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    localStorage.clear();
  });
});

describe('polyfillRequestIdleCallback', () => {
  afterEach(() => vi.useRealTimers());

  it('runs the callback after 1 ms with a budget that shrinks to 0, and can cancel', () => {
    vi.useFakeTimers();
    const target = { setTimeout, clearTimeout } as unknown as Window;
    polyfillRequestIdleCallback(target);
    const seen: Array<{ didTimeout: boolean; remaining: () => number }> = [];
    target.requestIdleCallback((deadline) => seen.push({ didTimeout: deadline.didTimeout, remaining: deadline.timeRemaining }));
    const cancelled = vi.fn();
    target.cancelIdleCallback(target.requestIdleCallback(cancelled));
    vi.advanceTimersByTime(1);
    expect(seen).toHaveLength(1);
    expect(seen[0].didTimeout).toBe(false);
    expect(seen[0].remaining()).toBeGreaterThan(40);
    vi.advanceTimersByTime(100);
    expect(seen[0].remaining()).toBe(0);
    expect(cancelled).not.toHaveBeenCalled();
  });
});

describe('initializeAnalytics', () => {
  afterEach(() => {
    delete window.dataLayer;
    document.querySelectorAll('script[src*="gtm.js"]').forEach((script) => script.remove());
  });

  it('loads the tag manager only for a configured container, once the page is idle', () => {
    const idle = vi.fn((run: () => void) => {
      run();
      return 1;
    });
    vi.stubGlobal('requestIdleCallback', idle);
    initializeAnalytics('');
    expect(idle).not.toHaveBeenCalled();
    expect(window.dataLayer).toBeUndefined();

    initializeAnalytics('GTM-OPERATOR');
    const scripts = [...document.querySelectorAll<HTMLScriptElement>('script[src*="gtm.js"]')];
    expect(scripts.map((script) => new URL(script.src).searchParams.get('id'))).toEqual(['GTM-OPERATOR']);
    vi.unstubAllGlobals();
  });
});

describe('silenceConsole', () => {
  it('quiets plain logging outside development and keeps warnings and errors', () => {
    const target = { log: vi.fn(), info: vi.fn(), debug: vi.fn(), warn: vi.fn(), error: vi.fn() } as unknown as Console;
    const { warn, error, log } = target;
    silenceConsole(false, target);
    target.log('x');
    expect(log).not.toHaveBeenCalled();
    expect(target.warn).toBe(warn);
    expect(target.error).toBe(error);
  });
});

describe('getDisplayMode', () => {
  it.each([
    [true, false, 'standalone'],
    [undefined, true, 'standalone'],
    [undefined, false, 'browser'],
  ])('standalone flag %s, media query %s → %s', (flag, query, mode) => {
    // jsdom has no matchMedia
    window.matchMedia = ((q: string) => ({
      matches: query && q === '(display-mode: standalone)',
    })) as unknown as typeof window.matchMedia;
    Object.defineProperty(navigator, 'standalone', { value: flag, configurable: true });
    expect(getDisplayMode()).toBe(mode);
    expect(isPWA()).toBe(mode === 'standalone');
  });
});
