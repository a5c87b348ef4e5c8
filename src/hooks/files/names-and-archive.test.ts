// @vitest-environment node
import { unzipSync, strFromU8 } from 'fflate';
import { describe, expect, it, vi } from 'vitest';
import { draggedFile, dropChange } from './drag-move';
import { fileListScope, hasMoreAfter } from './file-pages';
import { srcType, typeFile, typeLabel } from './file-kind';
import { archiveEntryNames, archiveName, duplicateName, storyFileName } from './file-names';
import { fileLink } from './sharing-store';
import { buildArchive, type ArchiveSource } from './zip-archive';

describe('names the client makes', () => {
  it.each([
    ['report.final.pdf', 'report.final copy.pdf'],
    ['.env', '.env copy'],
    ['README', 'README copy'],
    ['photo.JPG', 'photo copy.JPG'],
  ])('duplicating %s gives %s', (name, copy) => expect(duplicateName(name)).toBe(copy));

  it('names archives by the UTC date and stories by the ISO time', () => {
    expect(archiveName(new Date('2026-03-05T23:30:00-05:00'))).toBe('files-2026-03-06.zip');
    expect(archiveName(new Date('2026-03-05T00:10:00Z'))).toBe('files-2026-03-05.zip');
    expect(storyFileName(new Date('2024-05-02T10:00:00.123Z'))).toBe('story_2024-05-02T10:00:00');
  });

  it('keeps every entry of an archive: duplicates numbered, paths and blanks made safe', () => {
    expect(archiveEntryNames(['a.png', 'A.png', 'a.png', 'b', 'b', '../../etc/passwd', '', null, 'x/y.txt', '..'])).toEqual([
      'a.png',
      'A (2).png',
      'a (3).png',
      'b',
      'b (2)',
      '.._.._etc_passwd',
      'file',
      'file (2)',
      'x_y.txt',
      'file (3)',
    ]);
  });

  it.each([
    [{ id: 'f', shared: true, project: { id: 'p' }, folder: { id: 'd' } }, 'https://x.test/share/media/f'],
    [{ id: 'f', shared: false, project: { id: 'p' }, folder: { id: 'd' } }, 'https://x.test/p/files/d/?f=f'],
    [{ id: 'f', shared: false, project: { id: 'p' }, folder: null }, 'https://x.test/p/files/?f=f'],
  ])('copies the link of %o as %s', (file, link) => expect(fileLink('https://x.test', file)).toBe(link));

  it.each([
    ['image/png', 'image', '/images/files/Unknown.svg'],
    ['video/webm', 'video', '/images/files/Unknown.svg'],
    ['application/pdf', 'Pdf', '/images/files/PdfBorder.png'],
    ['application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'Word', '/images/files/WordBorder.png'],
    ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 'Xls', '/images/files/XlsBorder.png'],
    ['', 'unknown', '/images/files/Unknown.svg'],
  ])('a file of type %s is %s, pictured by %s', (type, kind, picture) => {
    expect(typeFile(type)).toBe(kind);
    expect(srcType(type)).toBe(picture);
  });

  it('labels stories by category', () => {
    expect(typeLabel({ type: 'video/webm', category: 'story' })).toBe('story');
    expect(typeLabel({ type: 'application/pdf', category: 'document' })).toBe('pdf');
  });
});

describe('file list paging', () => {
  it.each([
    [{ folderId: 'd', projectId: 'p' }, { folder: 'd' }],
    [{ taskId: 't', projectId: 'p' }, { task: 't' }],
    [{ projectId: 'p', privatId: 'c' }, { project: 'p' }],
    [{ privatId: 'c' }, { privat: 'c' }],
    [{}, {}],
  ])('scope of %o is %o', (given, scope) => expect(fileListScope(given)).toEqual(scope));

  it.each([
    [20, true, true],
    [19, true, false],
    [20, false, true],
    [21, false, false],
    [0, false, false],
  ])('a page of %i (first: %s) leaves more: %s', (size, first, more) => expect(hasMoreAfter(size, first)).toBe(more));
});

function streamOf(...pieces: string[]): ReadableStream<Uint8Array> {
  return new ReadableStream({
    start(controller) {
      for (const piece of pieces) controller.enqueue(new TextEncoder().encode(piece));
      controller.close();
    },
  });
}

describe('ZIP archive', () => {
  it('writes each body piece by piece, skips files that do not open, and unpacks to the same bytes', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const large = 'x'.repeat(300_000);
    const sources: ArchiveSource[] = [
      { name: 'a.txt', open: async () => streamOf('hello ', 'world') },
      { name: 'gone.txt', open: async () => Promise.reject(new Error('status 404')) },
      { name: 'big.txt', open: async () => streamOf(large.slice(0, 100_000), large.slice(100_000)) },
      { name: 'empty.txt', open: async () => streamOf() },
    ];
    const seen: number[] = [];
    const { blob, written } = await buildArchive(sources, ({ read }) => seen.push(read));
    expect(written).toEqual(['a.txt', 'big.txt', 'empty.txt']);
    expect(seen.at(-1)).toBe(11 + 300_000);
    const entries = unzipSync(new Uint8Array(await blob.arrayBuffer()));
    expect(Object.keys(entries)).toEqual(['a.txt', 'big.txt', 'empty.txt']);
    expect(strFromU8(entries['a.txt'])).toBe('hello world');
    expect(strFromU8(entries['big.txt'])).toBe(large);
    // DEFLATE, not stored: the repetitive body shrinks.
    expect(blob.size).toBeLessThan(10_000);
  });

  it('fails as a whole when a body breaks off mid-way, rather than keep a damaged entry', async () => {
    const broken = new ReadableStream<Uint8Array>({
      pull(controller) {
        controller.error(new Error('connection reset'));
      },
    });
    await expect(buildArchive([{ name: 'a', open: async () => broken }])).rejects.toThrow('connection reset');
  });
});

describe('moving by drag', () => {
  const file = { id: 'f', folder: { id: 'd1' }, project: { id: 'p1' } };
  const topLevel = { id: 'g', folder: null, project: { id: 'p1' } };
  it.each([
    [file, { folder: 'd1' }, null],
    [file, { folder: 'd2' }, { file: 'f', folder: 'd2' }],
    [topLevel, { space: 'p1' }, null],
    [file, { space: 'p1' }, { file: 'f', project: 'p1', folder: null }],
    [topLevel, { space: 'p2' }, { file: 'g', project: 'p2', folder: null }],
  ] as const)('dropping %o on %o asks for %o', (dragged, target, change) => expect(dropChange(dragged, target)).toEqual(change));

  it('moves only the first selected file when the dragged card is selected', () => {
    const [a, b, c, d] = ['a', 'b', 'c', 'd'].map((id) => ({ id }));
    expect(draggedFile(c, [b, c, a])).toBe(b);
    expect(draggedFile(d, [b, c, a])).toBe(d);
  });
});
