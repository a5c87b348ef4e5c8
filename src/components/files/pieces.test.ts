import { describe, expect, it } from 'vitest';
import { formatElapsed, minuteRing, storyTarget } from '@/components/stories/story-clock';
import { acceptsFile, refusesDrop } from '@/hooks/files/drop-accept';
import { galleryScope, stepIndex } from './gallery-steps';

const file = (name: string, type: string) => ({ name, type });

describe('drop zone acceptance', () => {
  it.each([
    [file('Report.PDF', 'application/pdf'), '.pdf', true],
    [file('a.png', 'image/png'), 'image/*', true],
    [file('a.png', 'image/png'), 'video/*, .pdf', false],
    [file('a.mp4', 'video/mp4'), 'video/*, .pdf', true],
    [file('a.txt', 'text/plain'), 'text/plain', true],
    [file('a.txt', 'text/plainer'), 'text/plain', false],
    [file('a.bin', ''), undefined, true],
  ])('%o against %s: %s', (dropped, accept, taken) => expect(acceptsFile(dropped, accept)).toBe(taken));

  it('refuses a drop of two files on a single-file zone, and any drop holding a wrong type', () => {
    expect(refusesDrop([file('a', 'image/png'), file('b', 'image/png')], { multiple: false })).toBe(true);
    expect(refusesDrop([file('a', 'image/png'), file('b', 'image/png')], {})).toBe(false);
    expect(refusesDrop([file('a.png', 'image/png'), file('b.exe', 'application/x-msdownload')], { accept: 'image/*' })).toBe(
      true,
    );
  });
});

describe('gallery stepping', () => {
  it.each([
    [2, 3, 1, 0],
    [0, 3, -1, 2],
    [1, 3, 1, 2],
    [0, 1, 1, 0],
    [-1, 3, 1, -1],
  ] as const)('from %i of %i by %i lands on %i', (index, count, direction, next) =>
    expect(stepIndex(index, count, direction)).toBe(next),
  );

  it('steps through a list only when the category names one', () => {
    expect(galleryScope('folder:d1')).toEqual({ folder: 'd1' });
    expect(galleryScope('project:p1')).toEqual({ project: 'p1' });
    expect(galleryScope('files')).toBeNull();
    expect(galleryScope(undefined)).toBeNull();
  });
});

describe('story recorder', () => {
  it.each([
    [75_000, '00:01:15', 0.25],
    [0, '00:00:00', 0],
    [3_600_000 + 59_999, '01:00:59', 59 / 60],
    [-5, '00:00:00', 0],
  ])('%i ms shows %s with the ring at %f', (ms, text, ring) => {
    expect(formatElapsed(ms)).toBe(text);
    expect(minuteRing(ms)).toBeCloseTo(ring);
  });

  it('posts into a chat only when the payload takes messages', () => {
    expect(storyTarget({ id: 'c1', type: 'private', enableMessage: true })).toEqual({
      kind: 'chat',
      chat: { id: 'c1', type: 'private' },
    });
    expect(storyTarget({ type: 'project', projectId: 'p1', folderId: undefined })).toEqual({
      kind: 'files',
      projectId: 'p1',
      folderId: null,
    });
    expect(storyTarget(undefined)).toEqual({ kind: 'files', projectId: null, folderId: null });
  });
});
