import { describe, expect, it } from 'vitest';
import { isLocalhost } from './is-localhost';

describe('isLocalhost', () => {
  it.each([
    ['http://localhost:5173', true],
    ['http://127.0.0.1:3000', true],
    ['http://10.0.0.7', true],
    ['http://192.168.1.20:3000', true],
    ['https://feature-x.vercel.app', true],
    ['https://staging.brisklane.com', true],
    ['https://app.brisklane.com', false],
    ['https://acme.brisklane.com', false],
  ])('%s → %s', (origin, expected) => {
    expect(isLocalhost({ origin })).toBe(expected);
  });

  it('uses the configured host list', () => {
    expect(isLocalhost({ origin: 'https://qa.example.org' }, ['qa.example.org'])).toBe(true);
  });
});
