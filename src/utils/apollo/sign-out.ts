import { dispatchToast } from '@/tessera/utils/dispatch-toast';

export interface SignOutSteps {
  track: (event: 'auth_logout') => void;
  resetAnalyticsIdentity: () => void;
  /** Drops every cached record without refetching. */
  clearStore: () => Promise<unknown>;
  /** Asks the service to end the session and clear its cookies. */
  logout: () => Promise<unknown>;
  isLocalhost: () => boolean;
  navigateInApp: (path: string) => void;
  loadPage: (url: string) => void;
  publicSite: string;
}

export const SIGN_OUT_FAILED_MESSAGE = 'Sign-out failed. Please try again.';

/**
 * Sign-out from the user menu. The cache is cleared before the service is asked, so no
 * screen shows the previous user's data while the request is out. When the service does
 * not end the session the user stays and is told so: leaving would look like a sign-out
 * while the session cookies are still valid.
 */
export async function signOut(steps: SignOutSteps): Promise<void> {
  steps.track('auth_logout');
  steps.resetAnalyticsIdentity();
  try {
    await steps.clearStore();
  } catch (error) {
    console.error('Clearing the cache at sign-out failed:', error);
  }
  try {
    await steps.logout();
  } catch (error) {
    console.error('Sign-out failed:', error);
    dispatchToast({ variant: 'error', title: SIGN_OUT_FAILED_MESSAGE });
    throw error;
  }
  if (steps.isLocalhost()) steps.navigateInApp('/signin');
  else steps.loadPage(steps.publicSite);
}
