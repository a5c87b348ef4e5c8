import { formatNumber, interfaceLanguage } from '@/utils/helpers/locale-format';

const UNITS = ['Bytes', 'KB', 'MB', 'GB', 'TB', 'PB', 'EB', 'ZB', 'YB'] as const;

/**
 * A byte count in the largest power of 1024 not above it, rounded to
 * `decimals` places without trailing zeros, with the language's decimal sign: 1536 → "1.5 KB".
 */
export function formatBytes(bytes: number, decimals = 2, language: string = interfaceLanguage()): string {
  if (!Number.isFinite(bytes) || bytes === 0) return '0 Bytes';
  const magnitude = Math.abs(bytes);
  const places = Math.max(0, Math.floor(decimals));
  // Counted rather than taken from a logarithm, whose rounding can land
  // exact powers of 1024 one unit low. Fractions of a byte stay in bytes.
  let unit = 0;
  while (unit < UNITS.length - 1 && magnitude >= 1024 ** (unit + 1)) unit += 1;
  const value = Number((magnitude / 1024 ** unit).toFixed(places));
  return `${bytes < 0 ? '-' : ''}${formatNumber(value, places, language)} ${UNITS[unit]}`;
}
