/** A piece of a shown text: plain or one of the search words in bold. */
export interface BoldSegment {
  text: string;
  bold: boolean;
}

const SNIPPET_THRESHOLD = 80;
const SNIPPET_LENGTH = 77;
const SNIPPET_LEAD = 38;
const ELLIPSIS = '...';

const escapeForPattern = (word: string) => word.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * The text with every case-insensitive occurrence of a search word marked bold, cut to a
 * 77-character window around the first match when it is longer than 80 characters. The words
 * are matched literally (a typed "c++" is text), and the result is segments rather than
 * markup, so nothing in the text itself can become markup.
 */
export function replaceBold(text: string, search: string): BoldSegment[] {
  const words = search.split(/\s+/).filter(Boolean);
  const marks: [number, number][] = [];
  if (words.length > 0) {
    // Longer words first, so that "map" does not take the start of a typed "mapping".
    const alternatives = [...words].sort((a, b) => b.length - a.length).map(escapeForPattern);
    const pattern = new RegExp(alternatives.join('|'), 'giu');
    for (const match of text.matchAll(pattern)) marks.push([match.index, match.index + match[0].length]);
  }

  let start = 0;
  let end = text.length;
  if (text.length > SNIPPET_THRESHOLD) {
    start = marks.length > 0 ? Math.max(0, marks[0][0] - SNIPPET_LEAD) : 0;
    end = Math.min(text.length, start + SNIPPET_LENGTH);
    if (end === text.length) start = Math.max(0, end - SNIPPET_LENGTH);
  }

  const segments: BoldSegment[] = [];
  const push = (piece: string, bold: boolean) => {
    if (piece) segments.push({ text: piece, bold });
  };
  if (start > 0) push(ELLIPSIS, false);
  let at = start;
  for (const [from, to] of marks) {
    if (to <= start || from >= end) continue;
    const boldFrom = Math.max(from, start);
    push(text.slice(at, boldFrom), false);
    push(text.slice(boldFrom, Math.min(to, end)), true);
    at = Math.min(to, end);
  }
  push(text.slice(at, end), false);
  if (end < text.length) push(ELLIPSIS, false);
  return segments;
}
