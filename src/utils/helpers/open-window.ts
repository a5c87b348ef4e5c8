import { currentWindowLabel, hostBridge } from './host-bridge';

export interface OpenWindowOptions {
  url: string;
  /** Browser window-open target; `_blank` when not given. */
  target?: string;
  /** Browser window features. */
  features?: string;
  /** `host-window` opens a window of the desktop host itself; anything else the system browser. */
  mode?: 'external' | 'host-window';
  label?: string;
  title?: string;
}

const LOG = '[openWindow]';

export function generateWindowLabel(now: number = Date.now(), random: number = Math.random()): string {
  return `window-${now}-${random.toString(16).slice(2)}`;
}

async function openHostWindow(
  invoke: (cmd: string, args?: object) => Promise<unknown>,
  options: OpenWindowOptions,
): Promise<void> {
  const label = options.label ?? generateWindowLabel();
  let existing: unknown;
  try {
    existing = await invoke('plugin:window|get_all_windows', {});
  } catch (error) {
    console.error(`${LOG} Could not list host windows:`, error);
    existing = [];
  }
  if (Array.isArray(existing) && existing.includes(label)) {
    console.log(`${LOG} Window "${label}" exists; bringing it forward`);
    for (const cmd of ['plugin:window|show', 'plugin:window|set_focus']) {
      try {
        await invoke(cmd, { label });
      } catch (error) {
        console.error(`${LOG} ${cmd} refused for "${label}":`, error);
      }
    }
    return;
  }
  try {
    await invoke('plugin:webview|create_webview_window', {
      options: { label, url: options.url, title: options.title, focus: true, visible: true },
    });
    console.log(`${LOG} Created window "${label}" for ${options.url}`);
  } catch (error) {
    console.error(`${LOG} Could not create window "${label}":`, error);
  }
}

async function openExternal(invoke: (cmd: string, args?: object) => Promise<unknown>, url: string): Promise<void> {
  try {
    await invoke('plugin:opener|open_url', { url });
    console.log(`${LOG} Opened ${url} in the default browser`);
  } catch (error) {
    console.error(`${LOG} Could not open ${url} in the default browser:`, error);
  }
}

/**
 * Opens an address. In a browser this is `window.open` and returns its handle. Inside the
 * desktop host the page's own webview must never navigate away or spawn a webview popup,
 * so the host is asked instead and nothing is returned. Never throws. The host requests
 * run in the background; `openWindowAsync` is the same call for callers that must wait.
 */
export function openWindow(options: OpenWindowOptions): Window | null | undefined {
  const bridge = hostBridge();
  if (!bridge) {
    console.log(`${LOG} Opening ${options.url} in the browser`);
    try {
      return window.open(options.url, options.target ?? '_blank', options.features);
    } catch (error) {
      console.error(`${LOG} window.open failed:`, error);
      return null;
    }
  }
  void openWindowAsync(options);
  return undefined;
}

export async function openWindowAsync(options: OpenWindowOptions): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) {
    openWindow(options);
    return;
  }
  // async so that a bridge throwing synchronously still lands in the callers' catch
  const invoke = async (cmd: string, args?: object) => bridge.invoke(cmd, args);
  if (options.mode === 'host-window') {
    console.log(`${LOG} Opening host window from "${currentWindowLabel()}"`);
    await openHostWindow(invoke, options);
  } else {
    await openExternal(invoke, options.url);
  }
}
