import type { Platform } from '@/utils/helpers/platform-detection';

export const APP_SCHEME = 'brisklane://';

// Store pages are deployment settings; the defaults name the product's listings.
const env = import.meta.env as unknown as Record<string, string | undefined>;
export const APP_STORE_URL = env.APP_IOS_STORE_URL || 'https://apps.apple.com/app/brisklane';
export const PLAY_STORE_URL = env.APP_ANDROID_STORE_URL || 'market://details?id=com.brisklane.app';

/** The mobile app's sign-in link; without both values the app just opens. */
export function appLink(token: string | null, email: string | null): string {
  if (!token || !email) return APP_SCHEME;
  return `${APP_SCHEME}login?token=${encodeURIComponent(token)}&email=${encodeURIComponent(email)}`;
}

export function storeUrl(platform: Platform): string {
  return platform === 'ios' ? APP_STORE_URL : PLAY_STORE_URL;
}

const IFRAME_LIFETIME_MS = 1000;

/** iOS opens custom schemes from a hidden frame without leaving the page; Android navigates. */
export function openApp(link: string, platform: Platform, doc: Document = document): void {
  if (platform === 'ios') {
    const frame = doc.createElement('iframe');
    frame.style.display = 'none';
    frame.src = link;
    doc.body.appendChild(frame);
    setTimeout(() => frame.remove(), IFRAME_LIFETIME_MS);
    return;
  }
  doc.defaultView?.location.assign(link);
}
