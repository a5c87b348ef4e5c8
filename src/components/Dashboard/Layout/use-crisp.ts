import { useEffect } from 'react';

type CrispQueue = unknown[][];

declare global {
  interface Window {
    $crisp?: CrispQueue;
    CRISP_WEBSITE_ID?: string;
  }
}

export const CRISP_SCRIPT_ID = 'crisp-chat-script';
const CRISP_LOADER = 'https://client.crisp.chat/l.js';
const IDLE_TIMEOUT_MS = 10_000;

function crispWebsiteId(): string | undefined {
  const env = import.meta.env as unknown as Record<string, unknown>;
  const id = env.APP_CRISP_WEBSITE_ID;
  return typeof id === 'string' && id.trim() ? id.trim() : undefined;
}

// The queue exists from the start so that commands given before the widget loads are kept;
// the widget starts hidden until the user asks for support.
if (typeof window !== 'undefined' && !window.$crisp) {
  window.$crisp = [['do', 'chat:hide']];
  const id = crispWebsiteId();
  if (id) window.CRISP_WEBSITE_ID = id;
}

/** Whether the deployment gave a support-chat site; without one the widget never loads. */
export const supportChatConfigured = (): boolean => Boolean(window.CRISP_WEBSITE_ID);

export function showSupportChat(): void {
  window.$crisp?.push(['do', 'chat:show'], ['do', 'chat:open']);
}

/** Loads the support widget when the browser is idle; nothing without a configured site. */
export function useCrisp(): void {
  useEffect(() => {
    if (!window.CRISP_WEBSITE_ID) return;
    const insert = () => {
      if (document.getElementById(CRISP_SCRIPT_ID)) return;
      const script = document.createElement('script');
      script.id = CRISP_SCRIPT_ID;
      script.async = true;
      script.src = CRISP_LOADER;
      document.head.appendChild(script);
    };
    if (typeof window.requestIdleCallback === 'function') {
      const handle = window.requestIdleCallback(insert, { timeout: IDLE_TIMEOUT_MS });
      return () => window.cancelIdleCallback(handle);
    }
    const handle = window.setTimeout(insert, 1);
    return () => window.clearTimeout(handle);
  }, []);
}
