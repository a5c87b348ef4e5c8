/**
 * Non-production origins: loopback and private networks, preview deployments, and the
 * platform's staging, development, beta and internal hosts. The host list is deployment
 * configuration (`APP_NON_PRODUCTION_HOSTS`, comma-separated) with the platform's own
 * hosts as the default.
 */
const NETWORK_MARKERS = ['localhost', '127.', '10.0.', '192.168.'];

export const DEFAULT_NON_PRODUCTION_HOSTS = [
  'vercel.app',
  'staging.brisklane.com',
  'dev.brisklane.com',
  'beta.brisklane.com',
  'brisklane.dev',
];

function configuredHosts(): string[] {
  const env = import.meta.env as unknown as Record<string, unknown>;
  const raw = env.APP_NON_PRODUCTION_HOSTS;
  if (typeof raw !== 'string' || raw.trim() === '') return DEFAULT_NON_PRODUCTION_HOSTS;
  return raw
    .split(',')
    .map((host) => host.trim())
    .filter(Boolean);
}

export function isLocalhost(
  location: Pick<Location, 'origin'> = window.location,
  hosts: readonly string[] = configuredHosts(),
): boolean {
  const origin = location.origin;
  return [...NETWORK_MARKERS, ...hosts].some((marker) => origin.includes(marker));
}
