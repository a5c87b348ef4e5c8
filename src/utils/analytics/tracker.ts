import { useMemo } from 'react';
import type { User } from '@/js/types';
import { config, isDevelopment } from '@/utils/startup/config';
import { isPWA } from '@/utils/startup/display-mode';
import { deviceFacts } from './device';

/**
 * Product events and the experiment service's user record. The experiment service is an
 * outside service: its client library attaches itself through `attachExperimentClient` once
 * the operator has configured a client key, and until then every call here does nothing
 * outside development (where events go to the console). Reporting never blocks the page and
 * never fails a user's action.
 */
export interface ExperimentClient {
  logEvent(name: string, value: undefined, metadata: Record<string, string>): void;
  updateUserSync(user: ExperimentUser): void;
}

export interface ExperimentUser {
  userID: string;
  email?: string;
  userAgent: string;
  locale: string;
  country?: string;
  appVersion: string;
  custom: Record<string, unknown>;
  [member: string]: unknown;
}

const IDLE_TIMEOUT_MS = 1000;
let client: ExperimentClient | null = null;

/** The seam for the service's client library; refused without a configured key. */
export function attachExperimentClient(next: ExperimentClient | null): boolean {
  client = next && config.statsigClientKey ? next : null;
  return client !== null;
}

function runWhenIdle(work: () => void): void {
  if (typeof window.requestIdleCallback === 'function') window.requestIdleCallback(work, { timeout: IDLE_TIMEOUT_MS });
  else setTimeout(work, 0);
}

/** The event's metadata: the page's path, then the properties, every value as text. */
export function eventMetadata(path: string, props: Record<string, unknown> = {}): Record<string, string> {
  const metadata: Record<string, string> = { path };
  for (const [key, value] of Object.entries({ ...props })) {
    metadata[key] = typeof value === 'string' ? value : value === undefined ? 'undefined' : JSON.stringify(value);
  }
  return metadata;
}

export function track(name: string, props: Record<string, unknown> = {}): void {
  const path = window.location.pathname;
  if (isDevelopment()) {
    console.debug(`[Analytics] ${name}`, { path, ...props });
    return;
  }
  const target = client;
  if (!target) return;
  const metadata = eventMetadata(path, props);
  runWhenIdle(() => {
    try {
      target.logEvent(name, undefined, metadata);
    } catch {
      // an outside client's failure is not the user's
    }
  });
}

export function experimentUser(user: User, nav: Pick<Navigator, 'userAgent' | 'language'> = navigator): ExperimentUser {
  const facts = deviceFacts(nav.userAgent);
  const custom: Record<string, unknown> = {
    displayMode: isPWA() ? 'standalone' : 'browser',
    timezone: Intl.DateTimeFormat().resolvedOptions().timeZone,
    screenResolution: `${window.screen.width}x${window.screen.height}`,
    platform: facts.osName,
    ...facts,
    id: user.id,
    email: user.email,
    firstname: user.firstname,
    lastname: user.lastname,
    login: user.login,
    profileImg: user.profileImg,
    language: user.language,
    deviceId: user.deviceId,
  };
  for (const setting of user.settings ?? []) if (setting?.name) custom[`setting_${setting.name}`] = setting.active;
  const country = nav.language.includes('-') ? nav.language.split('-')[1] : undefined;
  return {
    userID: user.id,
    email: user.email ?? undefined,
    userAgent: nav.userAgent,
    locale: nav.language,
    country,
    appVersion: config.version || '1.0.0',
    custom,
    ...custom,
  };
}

export function updateUser(user: User): void {
  if (!client) return;
  try {
    client.updateUserSync(experimentUser(user));
  } catch {
    // as above
  }
}

export function useTracker() {
  return useMemo(() => ({ track, updateUser }), []);
}
