/**
 * The bridge object the desktop host injects into every page before the page's scripts
 * run. Commands are named `plugin:<service>|<command>`; a refused or failed command
 * rejects with the host's error text.
 */
export interface HostBridge {
  invoke(cmd: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (payload: unknown) => void): () => void;
  /** The calling window's label. */
  label?: string;
  /** On pages of the host's embedded client: the service the host forwards to. */
  serviceUrl?: string;
}

declare global {
  interface Window {
    __BRISKLANE__?: HostBridge;
  }
}

export function isDesktopHost(): boolean {
  return typeof window !== 'undefined' && '__BRISKLANE__' in window;
}

/** The bridge, or undefined in a plain browser. */
export function hostBridge(): HostBridge | undefined {
  return isDesktopHost() ? window.__BRISKLANE__ : undefined;
}

/** The label of the window this page runs in; the host's first window is `main`. */
export function currentWindowLabel(): string {
  return hostBridge()?.label ?? 'main';
}
