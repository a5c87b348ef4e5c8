export type Platform = 'ios' | 'android' | 'desktop';

export function detectPlatform(userAgent: string = navigator.userAgent): Platform {
  if (/iphone|ipad|ipod/i.test(userAgent)) return 'ios';
  if (/android/i.test(userAgent)) return 'android';
  return 'desktop';
}

export function isMobile(userAgent?: string): boolean {
  return detectPlatform(userAgent) !== 'desktop';
}
