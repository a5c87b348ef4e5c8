import { config } from '@/utils/startup/config';

// The referral widget (Reditus) is an outside service wired through this one module. Its
// tracker script is loaded by the page shell only when the build names a customer; without
// one the account menu offers no referral entry at all.

export const REFERRAL_PRODUCT_ID = 'brisklane';
export const REFERRAL_POLL_MS = 300;
export const REFERRAL_GIVE_UP_MS = 10_000;
/** The element the tracker draws its referral widget into. */
export const REFERRAL_WIDGET_SELECTOR = '#gr_referral_widget, [data-gr-referral-widget]';

export interface ReferralUser {
  email?: string | null;
  firstname?: string | null;
  lastname?: string | null;
}

export interface ReferralTeam {
  id?: string | null;
  name?: string | null;
}

export interface ReferralPage {
  /** The tracker's command function (`gr`), when its script has loaded. */
  tracker(): ((command: string, ...args: unknown[]) => void) | undefined;
  widget(): HTMLElement | null;
}

const page: ReferralPage = {
  tracker: () => (typeof window.gr === 'function' ? window.gr : undefined),
  widget: () => document.querySelector<HTMLElement>(REFERRAL_WIDGET_SELECTOR),
};

export const referralsConfigured = (): boolean => Boolean(config.referralCustomerId);

function show(widget: HTMLElement): void {
  widget.hidden = false;
  widget.style.display = '';
  widget.scrollIntoView?.({ block: 'nearest' });
}

/**
 * Shows the referral widget, loading it first when it is not on the page yet: the platform
 * signs a token for the user's own address, the tracker is asked to load the widget with it,
 * and the page is checked every 300 ms until the widget appears, giving up after 10 s.
 * Resolves true once the widget shows; false when it cannot (no address, no tracker, no
 * token, or no widget in time). Never rejects: this is someone else's service.
 */
export async function openReferralWidget(
  user: ReferralUser,
  team: ReferralTeam,
  fetchToken: () => Promise<string | null>,
  on: ReferralPage = page,
): Promise<boolean> {
  const existing = on.widget();
  if (existing) {
    show(existing);
    return true;
  }
  const tracker = on.tracker();
  if (!user.email || !tracker) return false;
  let token: string | null;
  try {
    token = await fetchToken();
  } catch (error) {
    console.warn('The referral token could not be had:', error);
    return false;
  }
  if (!token) return false;
  try {
    tracker('loadReferralWidget', {
      product_id: REFERRAL_PRODUCT_ID,
      auth_token: token,
      user_details: {
        email: user.email,
        first_name: user.firstname ?? '',
        last_name: user.lastname ?? '',
        company_id: team.id ?? '',
        company_name: team.name ?? '',
      },
    });
  } catch (error) {
    console.warn('The referral widget could not be loaded:', error);
    return false;
  }
  return new Promise((resolve) => {
    const started = Date.now();
    const timer = setInterval(() => {
      const widget = on.widget();
      if (widget) show(widget);
      if (widget || Date.now() - started >= REFERRAL_GIVE_UP_MS) {
        clearInterval(timer);
        resolve(Boolean(widget));
      }
    }, REFERRAL_POLL_MS);
  });
}
