import { describe, expect, it } from 'vitest';
import { formatBytes, ObjectId, validateEmail } from './index';

describe('ObjectId', () => {
  it('is the time in seconds as 8 hex digits followed by 16 random ones', () => {
    const now = Date.UTC(2026, 0, 2, 3, 4, 5, 678);
    const id = ObjectId(now);
    expect(id).toMatch(/^[0-9a-f]{24}$/);
    expect(parseInt(id.slice(0, 8), 16)).toBe(Math.floor(now / 1000));
    expect(ObjectId(0).slice(0, 8)).toBe('00000000');
    expect(ObjectId(now)).not.toBe(id);
  });
});

describe('validateEmail', () => {
  it.each([
    ['jane.doe@example.com', true],
    ['Jane.Doe@EXAMPLE.COM', true],
    ['"john doe"@example.com', true],
    ['ops@[192.168.0.1]', true],
    ['a+tag@sub.example.co', true],
    ['a@b.c', false],
    ['a@example', false],
    ['no-at-sign.com', false],
    ['a b@example.com', false],
    ['a..b@example.com', false],
    ['.a@example.com', false],
    ['', false],
  ])('%s → %s', (email, valid) => {
    expect(validateEmail(email)).toBe(valid);
  });

  it('rejects missing input instead of throwing', () => {
    expect(validateEmail(undefined)).toBe(false);
    expect(validateEmail(null)).toBe(false);
  });
});

describe('formatBytes', () => {
  it.each([
    [[0], '0 Bytes'],
    [[1023], '1023 Bytes'],
    [[1024], '1 KB'],
    [[1536], '1.5 KB'],
    [[1536, 0], '2 KB'],
    [[1234567, 3], '1.177 MB'],
    [[1024 ** 5], '1 PB'],
    [[1024 ** 8], '1 YB'],
    [[1024 ** 9], '1024 YB'],
    [[0.5], '0.5 Bytes'],
    [[-1536], '-1.5 KB'],
    [[Number.NaN], '0 Bytes'],
    [[1536, -1], '2 KB'],
  ] as Array<[[number, number?], string]>)('formatBytes(%j) is %s', (args, text) => {
    expect(formatBytes(...args)).toBe(text);
  });
});
