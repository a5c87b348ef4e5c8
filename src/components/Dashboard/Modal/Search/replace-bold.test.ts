import { describe, expect, it } from 'vitest';
import { replaceBold, type BoldSegment } from './replace-bold';

/** Bold pieces written as [piece], the rest as it is. */
const shown = (segments: BoldSegment[]) => segments.map((s) => (s.bold ? `[${s.text}]` : s.text)).join('');

describe('replaceBold', () => {
  it.each([
    ['every word, inside longer words, in any letter case', 'Roadmap for Q3 mapping', 'road map', '[Road][map] for Q3 [map]ping'],
    ['pattern characters are literal', 'Learn c++ (draft) now', 'c++ (draft', 'Learn [c++] [(draft]) now'],
    ['brackets stay text', 'A <b>bold</b> title', '<b>', 'A [<b>]bold</b> title'],
    ['blank search words are dropped', 'Plain title', '   ', 'Plain title'],
    ['accented letters', 'Überprüfung der Zahlen', 'überprüfung', '[Überprüfung] der Zahlen'],
    ['the longer of overlapping words wins', 'mapping', 'map mapping', '[mapping]'],
  ])('%s', (_what, text, search, expected) => {
    expect(shown(replaceBold(text, search))).toBe(expected);
  });

  it('cuts a long text to 77 characters that start 38 before the first match', () => {
    const text = 'x'.repeat(150) + 'needle' + 'y'.repeat(44);
    const segments = replaceBold(text, 'needle');
    expect(shown(segments)).toBe(`...${'x'.repeat(38)}[needle]${'y'.repeat(33)}...`);
    expect(segments.slice(1, -1).reduce((n, s) => n + s.text.length, 0)).toBe(77);
  });

  it('keeps 77 characters when the match is near the end, and the start when nothing matches', () => {
    const late = 'a'.repeat(95) + 'end';
    expect(shown(replaceBold(late, 'end'))).toBe(`...${'a'.repeat(74)}[end]`);
    const plain = 'b'.repeat(90);
    expect(shown(replaceBold(plain, 'zzz'))).toBe(`${'b'.repeat(77)}...`);
    expect(shown(replaceBold('c'.repeat(80), 'zzz'))).toBe('c'.repeat(80));
  });
});
