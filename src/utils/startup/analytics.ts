import { config, isDevelopment } from './config';

type DataLayerEntry = Record<string, unknown>;

declare global {
  interface Window {
    dataLayer?: DataLayerEntry[];
  }
}

const GTM_IDLE_TIMEOUT_MS = 3000;

function loadTagManager(containerId: string): void {
  if (Array.isArray(window.dataLayer)) return;
  window.dataLayer = [{ 'gtm.start': Date.now(), event: 'gtm.js' }];
  const script = document.createElement('script');
  script.async = true;
  script.src = `https://www.googletagmanager.com/gtm.js?id=${encodeURIComponent(containerId)}&l=dataLayer`;
  document.head.appendChild(script);
}

/**
 * The tag manager loads when the page is idle (at most 3 s later): only with a configured
 * container, and never in development.
 */
export function initializeAnalytics(containerId: string = config.gtmId): void {
  if (!containerId || isDevelopment()) return;
  if (Array.isArray(window.dataLayer)) return;
  window.requestIdleCallback(() => loadTagManager(containerId), { timeout: GTM_IDLE_TIMEOUT_MS });
}

/** A virtual page view for a single-page navigation. */
export function trackPageView(path: string, title: string): void {
  if (!Array.isArray(window.dataLayer)) return;
  window.dataLayer.push({ event: 'virtual_page_view', page_path: path, page_title: title });
}
