import { currentWindowLabel, hostBridge } from './host-bridge';

export const BADGE_SIZE = 16;
export const BADGE_COLOR = '#FF3B30';

export interface BadgeText {
  text: string;
  fontPx: number;
}

/** What the 16 × 16 taskbar overlay shows for a positive count. */
export function badgeText(count: number): BadgeText {
  return {
    text: count > 99 ? '99+' : String(count),
    fontPx: count > 9 ? 9 : 11,
  };
}

/** Draws the overlay (red disc, white bold centred figure) and returns its PNG bytes. */
export function drawBadgeOverlay(count: number): number[] | null {
  const canvas = document.createElement('canvas');
  canvas.width = BADGE_SIZE;
  canvas.height = BADGE_SIZE;
  const ctx = canvas.getContext('2d');
  if (!ctx) return null;
  ctx.beginPath();
  ctx.arc(8, 8, 8, 0, Math.PI * 2);
  ctx.fillStyle = BADGE_COLOR;
  ctx.fill();
  const { text, fontPx } = badgeText(count);
  ctx.fillStyle = '#FFFFFF';
  ctx.font = `bold ${fontPx}px sans-serif`;
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(text, 8, 9);
  const dataUrl = canvas.toDataURL('image/png');
  const base64 = dataUrl.slice(dataUrl.indexOf(',') + 1);
  if (!dataUrl.startsWith('data:image/png') || !base64) return null;
  return Array.from(atob(base64), (ch) => ch.charCodeAt(0));
}

/**
 * Shows the unread count on the host window's dock or taskbar. Does nothing in a browser;
 * every host failure is swallowed, since a badge is never worth an error for the user.
 */
export async function setAppBadge(count: number): Promise<void> {
  const bridge = hostBridge();
  if (!bridge) return;
  const label = currentWindowLabel();
  const value = count > 0 ? count : null;
  try {
    await bridge.invoke('plugin:window|set_badge_count', { label, value });
  } catch {
    // swallowed on purpose
  }
  try {
    const overlay = value === null ? null : drawBadgeOverlay(count);
    if (value !== null && overlay === null) return;
    await bridge.invoke('plugin:window|set_overlay_icon', { label, value: overlay });
  } catch {
    // swallowed on purpose
  }
}
