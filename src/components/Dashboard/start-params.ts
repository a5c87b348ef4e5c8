export interface StartParams {
  error?: string;
  calendar: boolean;
  /** Whether the address carries a parameter that is handled once and then dropped. */
  drop: boolean;
}

/** The parameters other flows leave on the address when they return to the dashboard. */
export function readStartParams(search: string): StartParams {
  const params = new URLSearchParams(search);
  const error = params.get('error') ?? undefined;
  const calendar = params.has('calendar');
  return { error, calendar, drop: error !== undefined || calendar };
}
