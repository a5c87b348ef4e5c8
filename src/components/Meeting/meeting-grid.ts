/** Columns × rows of the participant grid for n people: free slots are drawn as placeholders. */
export function gridFor(count: number): { columns: number; rows: number; slots: number } {
  if (count <= 1) return { columns: 1, rows: 1, slots: 1 };
  if (count === 2) return { columns: 2, rows: 1, slots: 2 };
  if (count === 3) return { columns: 3, rows: 1, slots: 3 };
  if (count === 4) return { columns: 2, rows: 2, slots: 4 };
  if (count <= 6) return { columns: 3, rows: 2, slots: 6 };
  if (count <= 9) return { columns: 3, rows: 3, slots: 9 };
  if (count <= 12) return { columns: 4, rows: 3, slots: 12 };
  return { columns: 4, rows: 4, slots: 16 };
}

/** "m:ss" below an hour, "h:mm:ss" from one hour on, "—" without a start. */
export function callDuration(createdAt: string | null | undefined, now: number): string {
  const start = createdAt ? Date.parse(createdAt) : NaN;
  if (Number.isNaN(start)) return '—';
  const total = Math.max(0, Math.floor((now - start) / 1000));
  const hours = Math.floor(total / 3600);
  const minutes = Math.floor((total % 3600) / 60);
  const seconds = String(total % 60).padStart(2, '0');
  return hours > 0 ? `${hours}:${String(minutes).padStart(2, '0')}:${seconds}` : `${minutes}:${seconds}`;
}

/** The age of a join request: whole minutes, hours or days, rounded down. */
export function requestAge(createdAt: string | null | undefined, now: number): { key: string; count: number } {
  const minutes = Math.floor((now - Date.parse(createdAt ?? '')) / 60000);
  if (!(minutes >= 1)) return { key: 'meeting_room.just_now', count: 0 };
  if (minutes < 60) return { key: 'meeting_room.minutes_ago', count: minutes };
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return { key: 'meeting_room.hours_ago', count: hours };
  return { key: 'meeting_room.days_ago', count: Math.floor(hours / 24) };
}

/** First names as a sentence: "Ada", "Ada and Bob", "Ada, Bob, and Carl". */
export function joinNames(names: string[], and: string, lastAnd: string): string {
  if (names.length <= 1) return names[0] ?? '';
  if (names.length === 2) return `${names[0]}${and}${names[1]}`;
  return `${names.slice(0, -1).join(', ')}${lastAnd}${names[names.length - 1]}`;
}

const IDLE = [0.22, 0.32, 0.26, 0.32, 0.22];
export const SPEAKING_LEVEL = 0.02;

/** One 55 ms step of the five voice-meter bars towards the current level. */
export function stepBars(bars: number[], level: number, random: () => number = Math.random): number[] {
  if (level <= SPEAKING_LEVEL) return IDLE;
  return bars.map((height, i) => {
    const target = Math.min(1, Math.max(0.15, Math.max(0.12, level * 0.95) + (random() - 0.5) * 0.35));
    return height + (target - height) * (0.35 + 0.08 * i);
  });
}

export const IDLE_BARS = IDLE;
