import { describe, expect, it } from 'vitest';
import { getCookie } from './get-cookie';
import { detectPlatform, isMobile } from './platform-detection';

describe('getCookie', () => {
  it.each([
    ['absent', 'a=1; b=2', undefined],
    ['present', 'a=1; user=%7B%22id%22%3A1%7D; b=2', '%7B%22id%22%3A1%7D'],
    ['value with "="', 'user=x=y', 'x=y'],
    ['duplicated', 'user=old; a=1; user=new', undefined],
    ['a name that only ends the same', 'xuser=1', undefined],
    ['empty string', '', undefined],
  ])('%s', (_case, cookies, expected) => expect(getCookie('user', cookies)).toBe(expected));
});

describe('detectPlatform', () => {
  it.each([
    ['Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X)', 'ios', true],
    ['Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X)', 'ios', true],
    ['Mozilla/5.0 (IPOD touch)', 'ios', true],
    ['Mozilla/5.0 (Linux; Android 14; Pixel 8)', 'android', true],
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', 'desktop', false],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'desktop', false],
  ])('%s → %s', (ua, platform, mobile) => {
    expect(detectPlatform(ua)).toBe(platform);
    expect(isMobile(ua)).toBe(mobile);
  });
});
