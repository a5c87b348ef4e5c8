/**
 * Build-time settings. Every service address falls back to the page's own origin, so a
 * single build works wherever the service serves it (loopback, the team's host, a
 * preview). Values come from Vite's environment (`APP_*`, `CDN`, `FIREBASE_*`, `GTM_*`).
 */

export interface PageLocation {
  protocol: string;
  host: string;
  origin: string;
}

type Env = Record<string, string | boolean | undefined>;

const viteEnv: Env = import.meta.env as unknown as Env;

function setting(env: Env, name: string): string | undefined {
  const value = env[name];
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined;
}

function withTrailingSlash(url: string): string {
  return url.endsWith('/') ? url : `${url}/`;
}

function currentLocation(): PageLocation {
  if (typeof window !== 'undefined' && window.location) return window.location;
  return { protocol: 'http:', host: 'localhost', origin: 'http://localhost' };
}

/**
 * The service behind the desktop host's embedded client. Its pages come from the host's own
 * scheme, where the host answers HTTP requests by forwarding them, but WebSockets must go to
 * the service itself.
 */
function hostServiceUrl(): string | undefined {
  if (typeof window === 'undefined') return undefined;
  const url = window.__BRISKLANE__?.serviceUrl;
  return typeof url === 'string' && url !== '' ? url : undefined;
}

/** Where the sockets connect by default: the page's origin, or the host's service. */
function socketBase(location: PageLocation, serviceUrl: string | undefined): { protocol: string; base: string } {
  const isWebPage = location.protocol === 'http:' || location.protocol === 'https:';
  if (!isWebPage && serviceUrl) {
    try {
      const service = new URL(serviceUrl);
      const path = service.pathname.endsWith('/') ? service.pathname : `${service.pathname}/`;
      return { protocol: service.protocol === 'https:' ? 'wss:' : 'ws:', base: `${service.host}${path}` };
    } catch {
      // A malformed address falls back to the page's own.
    }
  }
  return { protocol: location.protocol === 'https:' ? 'wss:' : 'ws:', base: `${location.host}/` };
}

export interface AppConfig {
  httpServer: string;
  wsServer: string;
  wsCollaborationServer: string;
  cdn: string;
  version: string;
  mode: 'development' | 'production';
  firebaseConfig?: string;
  firebaseVapidKey?: string;
  /** Tag-manager container; empty (no tag manager) unless the operator gives `GTM_ID`. */
  gtmId: string;
  sentryDsn?: string;
  statsigClientKey?: string;
  /** The referral tracker's customer id; without it the tracker and the referral widget stay off. */
  referralCustomerId?: string;
  publicSite: string;
  helpCentre: string;
  downloads: string;
  community: string;
  platformHost: string;
  /** The mobile app's pages in the two stores, offered by the app-download dialog. */
  appStoreUrl: string;
  googlePlayUrl: string;
  /** How Figma's embed page names the application that embeds it. */
  figmaEmbedHost: string;
}

export function resolveConfig(
  env: Env = viteEnv,
  location: PageLocation = currentLocation(),
  serviceUrl: string | undefined = hostServiceUrl(),
): AppConfig {
  const sockets = socketBase(location, serviceUrl);
  const httpServer = withTrailingSlash(setting(env, 'APP_HTTP_SERVER') ?? `${location.origin}/`);
  const mode = setting(env, 'MODE') === 'development' ? 'development' : 'production';
  return {
    httpServer,
    wsServer: setting(env, 'APP_WS_SERVER') ?? `${sockets.protocol}//${sockets.base}graphql`,
    wsCollaborationServer: withTrailingSlash(
      setting(env, 'APP_WS_COLLABORATION_SERVER') ?? `${sockets.protocol}//${sockets.base}`,
    ),
    cdn: withTrailingSlash(setting(env, 'CDN') ?? `${httpServer}files/`),
    version: setting(env, 'APP_VERSION') ?? '3.1.54',
    mode,
    firebaseConfig: setting(env, 'FIREBASE_CONFIG'),
    firebaseVapidKey: setting(env, 'FIREBASE_VAPID_KEY'),
    // Outside services stay off until configured: a self-hosted page sends nothing away.
    gtmId: setting(env, 'GTM_ID') ?? '',
    sentryDsn: setting(env, 'APP_SENTRY_DSN'),
    statsigClientKey: setting(env, 'APP_STATSIG_CLIENT_KEY'),
    referralCustomerId: setting(env, 'APP_REDITUS_CUSTOMER_ID'),
    publicSite: withTrailingSlash(setting(env, 'APP_PUBLIC_SITE') ?? 'https://brisklane.com/'),
    helpCentre: withTrailingSlash(setting(env, 'APP_HELP_CENTRE') ?? 'https://help.brisklane.com/'),
    downloads: withTrailingSlash(setting(env, 'APP_DOWNLOADS') ?? 'https://brisklane.com/download/'),
    community: setting(env, 'APP_COMMUNITY') ?? 'https://community.brisklane.com/',
    platformHost: setting(env, 'APP_PLATFORM_HOST') ?? 'app.brisklane.com',
    appStoreUrl: setting(env, 'APP_APP_STORE_URL') ?? 'https://apps.apple.com/app/brisklane',
    googlePlayUrl: setting(env, 'APP_GOOGLE_PLAY_URL') ?? 'https://play.google.com/store/apps/details?id=com.brisklane.app',
    figmaEmbedHost: setting(env, 'APP_FIGMA_EMBED_HOST') ?? 'brisklane',
  };
}

export const config: AppConfig = resolveConfig();

export const isDevelopment = (): boolean => config.mode === 'development';
