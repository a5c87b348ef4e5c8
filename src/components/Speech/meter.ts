/** Bars of the level meter. */
export const METER_BARS = 24;
const MIDDLE = (METER_BARS - 1) / 2;

/** Height in px of bar `index`: 4 px at rest, up to 32 px in the middle at full level. */
export function meterBarHeight(index: number, level: number): number {
  const shape = 1 - Math.abs(index - MIDDLE) / MIDDLE;
  return Math.max(4, 4 + level * shape * 28);
}

/** Whole seconds as minutes, ":" and two-digit seconds (75 → "1:15"). */
export function formatElapsed(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}
