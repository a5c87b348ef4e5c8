import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { HostBridge } from './host-bridge';
import { isDesktopHost } from './is-desktop-host';
import { generateWindowLabel, openWindow, openWindowAsync } from './open-window';
import { badgeText, setAppBadge } from './set-app-badge';

/** A host that grants what its capability list grants: show and set_focus are refused. */
function installFakeHost(windows: string[] = ['main']) {
  const calls: Array<{ cmd: string; args?: object }> = [];
  const bridge: HostBridge = {
    label: 'main',
    listen: () => () => undefined,
    invoke: vi.fn(async (cmd: string, args?: object) => {
      calls.push({ cmd, args });
      switch (cmd) {
        case 'plugin:window|get_all_windows':
          return [...windows];
        case 'plugin:webview|create_webview_window':
          windows.push((args as { options: { label: string } }).options.label);
          return null;
        case 'plugin:window|show':
        case 'plugin:window|set_focus':
          throw new Error(`${cmd} not allowed`);
        default:
          return null;
      }
    }),
  };
  window.__BRISKLANE__ = bridge;
  return { calls, windows };
}

let logs: string[];
beforeEach(() => {
  logs = [];
  const keep = (...args: unknown[]) => void logs.push(args.map(String).join(' '));
  vi.spyOn(console, 'log').mockImplementation(keep);
  vi.spyOn(console, 'error').mockImplementation(keep);
});
afterEach(() => {
  delete window.__BRISKLANE__;
});

describe('openWindow', () => {
  it('in a browser opens with window.open and returns its handle', () => {
    const handle = {} as Window;
    const open = vi.spyOn(window, 'open').mockReturnValue(handle);
    expect(isDesktopHost()).toBe(false);
    expect(openWindow({ url: 'https://example.org/x', features: 'width=400' })).toBe(handle);
    expect(open).toHaveBeenCalledWith('https://example.org/x', '_blank', 'width=400');
    expect(logs.every((line) => line.startsWith('[openWindow]'))).toBe(true);
  });

  it('inside the host in external mode hands the address to the system browser', async () => {
    const { calls } = installFakeHost();
    const open = vi.spyOn(window, 'open');
    expect(openWindow({ url: 'https://example.org/help' })).toBeUndefined();
    await vi.waitFor(() => expect(calls).toEqual([{ cmd: 'plugin:opener|open_url', args: { url: 'https://example.org/help' } }]));
    expect(open).not.toHaveBeenCalled();
  });

  it('inside the host creates a window once per label; a second request is refused and logged', async () => {
    const { calls, windows } = installFakeHost();
    const request = {
      url: 'http://127.0.0.1/meetingroom/m1',
      mode: 'host-window' as const,
      label: 'meeting-m1',
      title: 'Meeting',
    };
    await openWindowAsync(request);
    await openWindowAsync(request);
    expect(windows).toEqual(['main', 'meeting-m1']);
    expect(calls.map((c) => c.cmd)).toEqual([
      'plugin:window|get_all_windows',
      'plugin:webview|create_webview_window',
      'plugin:window|get_all_windows',
      'plugin:window|show',
      'plugin:window|set_focus',
    ]);
    expect(calls[1].args).toEqual({
      options: { label: 'meeting-m1', url: request.url, title: 'Meeting', focus: true, visible: true },
    });
    expect(calls[3].args).toEqual({ label: 'meeting-m1' });
    expect(logs.filter((line) => line.includes('refused'))).toHaveLength(2);
    expect(logs.every((line) => line.startsWith('[openWindow]'))).toBe(true);
  });

  it('generates window-<ms>-<hex> labels and never throws when the bridge fails', async () => {
    expect(generateWindowLabel(1700000000000, 0.5)).toBe('window-1700000000000-8');
    expect(generateWindowLabel()).toMatch(/^window-\d+-[0-9a-f]+$/);
    window.__BRISKLANE__ = {
      listen: () => () => undefined,
      invoke: () => {
        throw new Error('bridge gone');
      },
    };
    await expect(openWindowAsync({ url: 'https://x.org', mode: 'host-window' })).resolves.toBeUndefined();
    await expect(openWindowAsync({ url: 'https://x.org' })).resolves.toBeUndefined();
  });
});

describe('setAppBadge', () => {
  it.each([
    [9, '9', 11],
    [10, '10', 9],
    [99, '99', 9],
    [100, '99+', 9],
  ])('%i shows "%s" at %i px', (count, text, fontPx) => expect(badgeText(count)).toEqual({ text, fontPx }));

  function fakeCanvas() {
    const ops: string[] = [];
    const ctx = {
      beginPath: () => ops.push('beginPath'),
      arc: (...a: number[]) => ops.push(`arc ${a.slice(0, 3).join(',')}`),
      fill: () => ops.push(`fill ${ctx.fillStyle}`),
      fillText: (t: string, x: number, y: number) =>
        ops.push(`text ${t} ${x},${y} ${ctx.font} ${ctx.fillStyle} ${ctx.textAlign} ${ctx.textBaseline}`),
      fillStyle: '',
      font: '',
      textAlign: '',
      textBaseline: '',
    };
    const canvas = {
      width: 0,
      height: 0,
      getContext: () => ctx,
      toDataURL: () => `data:image/png;base64,${btoa(String.fromCharCode(137, 80, 78, 71))}`,
    };
    const create = document.createElement.bind(document);
    vi.spyOn(document, 'createElement').mockImplementation(((tag: string) =>
      tag === 'canvas' ? canvas : create(tag)) as typeof document.createElement);
    return { ops, canvas };
  }

  it('sets the count and a 16 × 16 overlay drawn by the badge rules', async () => {
    const { calls } = installFakeHost();
    const { ops, canvas } = fakeCanvas();
    await setAppBadge(100);
    expect([canvas.width, canvas.height]).toEqual([16, 16]);
    expect(ops).toEqual(['beginPath', 'arc 8,8,8', 'fill #FF3B30', 'text 99+ 8,9 bold 9px sans-serif #FFFFFF center middle']);
    expect(calls).toEqual([
      { cmd: 'plugin:window|set_badge_count', args: { label: 'main', value: 100 } },
      { cmd: 'plugin:window|set_overlay_icon', args: { label: 'main', value: [137, 80, 78, 71] } },
    ]);
  });

  it('0 clears both the badge and the overlay', async () => {
    const { calls } = installFakeHost();
    await setAppBadge(0);
    expect(calls).toEqual([
      { cmd: 'plugin:window|set_badge_count', args: { label: 'main', value: null } },
      { cmd: 'plugin:window|set_overlay_icon', args: { label: 'main', value: null } },
    ]);
  });

  it('does nothing in a browser and swallows host errors', async () => {
    await expect(setAppBadge(3)).resolves.toBeUndefined();
    window.__BRISKLANE__ = { listen: () => () => undefined, invoke: vi.fn().mockRejectedValue(new Error('denied')) };
    fakeCanvas();
    await expect(setAppBadge(3)).resolves.toBeUndefined();
    expect(window.__BRISKLANE__.invoke).toHaveBeenCalledTimes(2);
  });
});
