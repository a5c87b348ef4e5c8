/** What sign-in and sign-out report; the analytics layer supplies the real calls. */
export interface AuthAnalytics {
  track: (event: 'auth_logout') => void;
  resetIdentity: () => void;
}

export const noAnalytics: AuthAnalytics = { track: () => {}, resetIdentity: () => {} };
