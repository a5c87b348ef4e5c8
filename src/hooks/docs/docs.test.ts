import { describe, expect, it } from 'vitest';
import type { TFunction } from 'i18next';
import type { WallType } from '@/js/types';
import { changedDoc } from './doc-cache';
import { docCopyUrl, getGoogleDocIcon, isLinkedDoc } from './doc-links';
import { collaborationUrl, userColor } from './collaboration';
import { bestEmoji, type EmojiEntry } from './emoji-search';
import { blocknoteToPlainText } from './plain-text';
import { timeDiff } from './time-diff';

const text = (value: string, styles = {}) => ({ type: 'text', text: value, styles });

describe('blocknoteToPlainText', () => {
  it.each([
    ['empty body', '', ''],
    ['plain text of older messages', 'just words', 'just words'],
    ['JSON that is not blocks', '{"a":1}', '{"a":1}'],
    [
      'one line per top-level block, children skipped',
      JSON.stringify([
        { type: 'paragraph', content: [text('Hello '), text('world', { bold: true })], children: [{ content: [text('no')] }] },
        { type: 'paragraph', content: [{ type: 'mention', props: { type: 'user', id: 'u1', label: 'Ann Lee' } }, text(' hi')] },
      ]),
      'Hello world\n@Ann Lee hi',
    ],
    [
      'links read as their text, else their address',
      JSON.stringify([
        { content: [{ type: 'link', href: 'https://a.test', content: [text('site')] }] },
        { content: [{ type: 'link', href: 'https://b.test', content: [] }] },
      ]),
      'site\nhttps://b.test',
    ],
    ['blocks without text give the body back', JSON.stringify([{ type: 'image', props: {} }]), '[{"type":"image","props":{}}]'],
  ])('%s', (_, body, expected) => {
    expect(blocknoteToPlainText(body)).toBe(expected);
  });
});

describe('collaboration', () => {
  it.each([
    ['abc', '#05d6a2'],
    ['', '#5030E5'],
    [null, '#5030E5'],
  ])('user %s draws in %s', (id, color) => {
    expect(userColor(id)).toBe(color);
  });

  it('connects to the room with the token query-encoded, whatever slashes the setting ends in', () => {
    expect(collaborationUrl('wss://c.example.org/', 'c123', 'a+b/c=')).toBe(
      'wss://c.example.org/collaboration/c123?token=a%2Bb%2Fc%3D',
    );
    expect(collaborationUrl('wss://c.example.org//', 'temp', 't')).toBe('wss://c.example.org/collaboration/temp?token=t');
  });
});

describe('document links', () => {
  it.each([
    ['https://docs.google.com/document/d/1', 'document'],
    ['https://docs.google.com/spreadsheets/d/1', 'spreadsheet'],
    ['https://docs.google.com/presentation/d/1', 'presentation'],
    ['https://docs.google.com/forms/d/1', undefined],
    ['http://docs.google.com/document/d/1', undefined],
    ['https://example.com/document', undefined],
    ['not an address', undefined],
  ])('%s has the icon %s', (address, icon) => {
    expect(getGoogleDocIcon(address)).toBe(icon);
  });

  it('copies the public page of a shared document, else its dashboard page', () => {
    const doc: WallType = { id: 'd1', project: { id: 's1' }, folder: { id: 'f1' } as WallType['folder'] };
    expect(docCopyUrl('https://app.test', doc)).toBe('https://app.test/s1/docs/f1/d/d1');
    expect(docCopyUrl('https://app.test', { ...doc, shared: true })).toBe('https://app.test/share/doc/d1');
    expect(isLinkedDoc({ description: 'https://x.test' })).toBe(true);
    expect(isLinkedDoc({ description: '[{"type":"paragraph"}]' })).toBe(false);
  });
});

describe('changedDoc', () => {
  const known: WallType = {
    __typename: 'Wall',
    id: 'd1',
    title: 'Plan',
    emoji: '📊',
    project: { __typename: 'Project', id: 's1' },
    folder: { __typename: 'Folder', id: 'f1' } as WallType['folder'],
  };
  it.each([
    ['a rename keeps the rest', { wall: 'd1', title: 'Plan B' }, { title: 'Plan B', emoji: '📊', project: 's1', folder: 'f1' }],
    ['null clears', { wall: 'd1', emoji: null }, { title: 'Plan', emoji: null, project: 's1', folder: 'f1' }],
    [
      'a move leaves the folder behind',
      { wall: 'd1', project: 's2' },
      { title: 'Plan', emoji: '📊', project: 's2', folder: undefined },
    ],
    [
      'a move into a folder there',
      { wall: 'd1', project: 's2', folder: 'f2' },
      { title: 'Plan', emoji: '📊', project: 's2', folder: 'f2' },
    ],
  ])('%s', (_, change, expected) => {
    const next = changedDoc(known, change);
    expect({ title: next.title, emoji: next.emoji, project: next.project?.id, folder: next.folder?.id }).toEqual(expected);
  });
});

describe('bestEmoji', () => {
  const data: EmojiEntry[] = [
    { emoji: '🍎', label: 'red apple', tags: ['fruit'] },
    { emoji: '📊', label: 'bar chart', tags: ['graph'] },
    { emoji: '🗓️', label: 'spiral calendar', tags: ['date'], shortcodes: ['calendar_spiral'] },
    { emoji: '📅', label: 'calendar', tags: ['date'] },
  ];
  it.each([
    ['Apple pie', '🍎'],
    ['Team calendar', '📅'],
    ['Q3 report', '📊'],
    ['a b', '📄'],
    ['zzz', '📄'],
  ])('%s gives %s', (title, emoji) => {
    expect(bestEmoji(data, title)).toBe(emoji);
  });
});

describe('timeDiff', () => {
  const t = ((key: string) => `|${key}`) as unknown as TFunction;
  const now = Date.parse('2026-06-01T12:00:00Z');
  const ago = (ms: number) => new Date(now - ms).toISOString();
  it.each([
    [5_000, '|time.justnow'],
    [30_000, '|time.less1min'],
    [60_000, '1|time.minago'],
    [5 * 60_000, '5|time.minago_plural'],
    [3 * 3600_000, '3|time.hago_plural'],
    [86400_000, '1|time.dayago'],
    [45 * 86400_000, '2|time.monthago_plural'],
    [800 * 86400_000, '2|time.yearago_plural'],
  ])('%i ms ago reads %s', (ms, expected) => {
    expect(timeDiff(ago(ms), t, now)).toBe(expected);
  });
});
