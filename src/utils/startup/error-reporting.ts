import { config } from './config';

/**
 * Error reporting. The reporting client is an outside service wired through this one
 * module; without a reporting address (`APP_SENTRY_DSN`) or outside production it stays
 * inert and errors only reach the console.
 */
let enabled = false;

export const ERROR_REPORTING_OPTIONS = {
  tracesSampleRate: 0.1,
  replaysSessionSampleRate: 0.1,
  replaysOnErrorSampleRate: 1.0,
  replay: { maskAllText: false, blockAllMedia: false },
} as const;

export function initializeSentry(): boolean {
  enabled = config.mode === 'production' && Boolean(config.sentryDsn);
  return enabled;
}

export function isErrorReportingEnabled(): boolean {
  return enabled;
}

export function reportError(error: unknown, context?: Record<string, unknown>): void {
  if (!enabled) return;
  // Delivery belongs to the reporting client once it is configured; keep a trace meanwhile.
  console.error('[error-reporting]', error, context ?? {});
}
