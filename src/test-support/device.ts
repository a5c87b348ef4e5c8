import { vi } from 'vitest';

export const IPHONE = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148';
export const DESKTOP = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/130.0 Safari/537.36';

/** Makes the page look opened on a phone or on a desktop, by its user agent, until mocks are restored. */
export function setPhone(phone: boolean): void {
  vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue(phone ? IPHONE : DESKTOP);
}
