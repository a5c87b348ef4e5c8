import { isDevelopment } from '@/utils/startup/config';

/**
 * What the sign-in and sign-up flows report. The outside services (experiments, tag
 * manager, affiliate tracker) are optional: each call does nothing when its service is
 * absent and never fails the user's action.
 */
export type AuthEventName =
  | 'auth_login_attempted'
  | 'auth_signup_started'
  | 'auth_signup_completed'
  | 'auth_password_reset_requested'
  | 'auth_password_updated';

// The tracker takes a command and its arguments, e.g. ("track", "conversion", { email }).
type AffiliateTracker = (command: string, ...args: unknown[]) => void;

declare global {
  interface Window {
    gr?: AffiliateTracker;
  }
}

export function trackAuthEvent(name: AuthEventName, props: Record<string, unknown>): void {
  // No experiment client is bundled: development builds show events in the console.
  if (isDevelopment()) console.debug(`[Analytics] ${name}`, { path: window.location.pathname, ...props });
}

async function sha256Hex(text: string): Promise<string> {
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
}

/** The tag manager's sign-up funnel step, pushed only when the tag manager is loaded. */
export function reportUserCreated(user: { id: string; email: string }): void {
  if (isDevelopment() || !Array.isArray(window.dataLayer) || !globalThis.crypto?.subtle) return;
  void sha256Hex(user.email)
    .then((hashedEmail) => {
      window.dataLayer?.push({
        event: 'getStartedFlow',
        eventAction: 'userCreated',
        eventLabel: undefined,
        customerId: user.id,
        hashedEmail,
      });
    })
    .catch(() => undefined);
}

function affiliate(event: string, details?: Record<string, unknown>): void {
  try {
    window.gr?.('track', event, details);
  } catch {
    // the tracker is someone else's script; its failures are not ours to show
  }
}

export const reportAffiliatePageview = () => affiliate('pageview');
export const reportAffiliateConversion = (email: string) => affiliate('conversion', { email });
