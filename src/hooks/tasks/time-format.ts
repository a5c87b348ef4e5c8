// Texts of tracked time, and the reading of a typed duration.

const pad = (value: number) => String(value).padStart(2, '0');

function parts(seconds: number) {
  const whole = Math.max(0, Math.floor(Number.isFinite(seconds) ? seconds : 0));
  return { hours: Math.floor(whole / 3600), minutes: Math.floor((whole % 3600) / 60), seconds: whole % 60 };
}

/** "1h 5m 3s"; the hours are left out under an hour, and the minutes too under a minute. */
export function formatTime(totalSeconds: number): string {
  const { hours, minutes, seconds } = parts(totalSeconds);
  if (hours > 0) return `${hours}h ${minutes}m ${seconds}s`;
  if (minutes > 0) return `${minutes}m ${seconds}s`;
  return `${seconds}s`;
}

/** "01:02:05" from an hour up, else "01:05". */
export function formatTimeDigital(totalSeconds: number): string {
  const { hours, minutes, seconds } = parts(totalSeconds);
  return hours > 0 ? `${pad(hours)}:${pad(minutes)}:${pad(seconds)}` : `${pad(minutes)}:${pad(seconds)}`;
}

/**
 * Seconds in a typed duration such as "1h 30m", "1,5h" or "90m": the first number before an h
 * counts in hours (decimals with a dot or comma), the first whole number before an m in minutes.
 * A text with neither gives 0.
 */
export function parseDuration(text: string): number {
  const hours = /(\d+(?:[.,]\d+)?)\s*h/i.exec(text);
  const minutes = /(\d+)\s*m/i.exec(text);
  const fromHours = hours ? Number(hours[1].replace(',', '.')) * 3600 : 0;
  const fromMinutes = minutes ? Number(minutes[1]) * 60 : 0;
  return Math.round(fromHours + fromMinutes);
}
