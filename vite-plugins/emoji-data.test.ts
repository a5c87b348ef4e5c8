// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { bestEmoji, type EmojiEntry } from '@/hooks/docs/emoji-search';
import { emojiIndex } from './emoji-data';

describe('the emoji data served with the client', () => {
  const entries = JSON.parse(emojiIndex()) as EmojiEntry[];

  it('carries what the search reads, and shortcodes as lists', () => {
    expect(entries.length).toBeGreaterThan(1000);
    const rocket = entries.find((entry) => entry.emoji === '🚀');
    expect(rocket).toEqual({ emoji: '🚀', label: 'rocket', tags: expect.arrayContaining(['space']), shortcodes: ['rocket'] });
    expect(Object.keys(rocket ?? {}).sort()).toEqual(['emoji', 'label', 'shortcodes', 'tags']);
  });

  it.each([
    ['Launch plan', '🚀'],
    ['Project calendar', '📅'],
    ['Pizza night', '🍕'],
    ['xq', '📄'],
  ])('gives "%s" the emoji %s', (title, emoji) => {
    expect(bestEmoji(entries, title)).toBe(emoji);
  });
});
