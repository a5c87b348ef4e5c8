export const SLIDEBAR_MIN_WIDTH = 350;
export const SLIDEBAR_MAX_WIDTH = 600;
export const SLIDEBAR_DEFAULT_WIDTH = 440;
export const SLIDEBAR_WIDTH_KEY = 'slidebar-width';

export function clampSlidebarWidth(width: number): number {
  return Math.min(SLIDEBAR_MAX_WIDTH, Math.max(SLIDEBAR_MIN_WIDTH, width));
}

/** The stored width, clamped; a missing, empty or non-numeric value gives the default. */
export function readStoredSlidebarWidth(): number {
  let raw: string | null = null;
  try {
    raw = localStorage.getItem(SLIDEBAR_WIDTH_KEY);
  } catch {
    // Storage can be unavailable (privacy modes); the default width is fine then.
  }
  if (raw === null || raw.trim() === '') return SLIDEBAR_DEFAULT_WIDTH;
  const value = Number(raw);
  return Number.isFinite(value) ? clampSlidebarWidth(value) : SLIDEBAR_DEFAULT_WIDTH;
}

export function storeSlidebarWidth(width: number): void {
  try {
    localStorage.setItem(SLIDEBAR_WIDTH_KEY, String(width));
  } catch {
    // A full or blocked storage only costs the width across restarts.
  }
}
