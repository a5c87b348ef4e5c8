import { describe, expect, it, vi } from 'vitest';
import { applyUploadEvent, type UploadEntry, type UploadEvent } from './upload-entries';
import { runUpload, type PickedFile, type UploadSteps } from './upload-sequence';

const entry = (code: string, progress: number, failed = false): UploadEntry => ({
  code,
  name: `${code}.png`,
  type: 'image/png',
  progress,
  failed,
});

describe('upload widget entries', () => {
  it.each<[string, UploadEntry[], UploadEvent, UploadEntry[]]>([
    ['a started upload is pending at 1', [], { kind: 'started', code: 'a', name: 'a.png', type: 'image/png' }, [entry('a', 1)]],
    ['progress rises', [entry('a', 1)], { kind: 'progress', code: 'a', percent: 42.5 }, [entry('a', 42.5)]],
    ['late progress never moves back', [entry('a', 60)], { kind: 'progress', code: 'a', percent: 30 }, [entry('a', 60)]],
    ['progress stops at 100', [entry('a', 60)], { kind: 'progress', code: 'a', percent: 130 }, [entry('a', 100)]],
    [
      'progress touches only its own entry',
      [entry('a', 1), entry('b', 5)],
      { kind: 'progress', code: 'b', percent: 50 },
      [entry('a', 1), entry('b', 50)],
    ],
    ['a saved upload leaves the list', [entry('a', 100), entry('b', 5)], { kind: 'saved', code: 'a' }, [entry('b', 5)]],
    ['a failure stays, marked', [entry('a', 40)], { kind: 'failed', code: 'a' }, [entry('a', 40, true)]],
    [
      'a failed entry takes no more progress',
      [entry('a', 40, true)],
      { kind: 'progress', code: 'a', percent: 90 },
      [entry('a', 40, true)],
    ],
    ['dismissing only hides the entry', [entry('a', 40)], { kind: 'dismissed', code: 'a' }, []],
    ['events of a dismissed entry change nothing', [], { kind: 'progress', code: 'a', percent: 90 }, []],
    [
      'closing is refused while one runs',
      [entry('a', 100), entry('b', 40)],
      { kind: 'closed' },
      [entry('a', 100), entry('b', 40)],
    ],
    ['closing forgets finished and failed entries', [entry('a', 100), entry('b', 40, true)], { kind: 'closed' }, []],
  ])('%s', (_case, before, event, after) => {
    expect(applyUploadEvent(before, event)).toEqual(after);
  });
});

function picked(name: string, type: string, story = false): PickedFile {
  return Object.assign(new File(['12345'], name, { type }), story ? { isStory: true } : {});
}

function steps(overrides: Partial<UploadSteps> = {}) {
  const calls: string[] = [];
  const all: UploadSteps = {
    preview: vi.fn(async () => ({ base64: null, blob: null, category: 'media' as const, duration: 7 })),
    signUpload: vi.fn(async (path: string, type: string) => {
      calls.push(`sign ${path} ${type}`);
      return 'https://storage.test/put';
    }),
    transfer: vi.fn(async (_url: string, _file: PickedFile, _type: string, onProgress: (p: number) => void) => {
      calls.push('transfer');
      onProgress(50);
    }),
    createRecord: vi.fn(async (variables: Record<string, unknown>) => {
      calls.push('record');
      return { id: 'f1', ...variables } as never;
    }),
    ...overrides,
  };
  return { all, calls };
}

describe('upload sequence', () => {
  it('signs the path and type, sends the bytes, then creates the record with the owner', async () => {
    const { all, calls } = steps();
    const events: UploadEvent[] = [];
    const record = await runUpload(all, {
      file: picked('clip.webm', 'video/webm'),
      code: 'c1',
      path: 't/p/files/c1',
      owner: { project: 'p', folder: 'd', task: null },
      report: (event) => events.push(event),
    });
    expect(record?.id).toBe('f1');
    expect(calls).toEqual(['sign t/p/files/c1 video/webm', 'transfer', 'record']);
    expect(all.createRecord).toHaveBeenCalledWith({
      name: 'clip.webm',
      code: 'c1',
      type: 'video/webm',
      size: 5,
      category: 'media',
      duration: 7,
      location: 't/p/files/c1',
      project: 'p',
      folder: 'd',
    });
    expect(events.map((event) => event.kind)).toEqual(['started', 'progress', 'progress', 'saved']);
  });

  it.each<[string, Partial<UploadSteps>, string[]]>([
    [
      'a refused transfer creates no record',
      { transfer: vi.fn(async () => Promise.reject(new Error('status 403'))) },
      ['sign t/p/files/c1 image/png'],
    ],
    ['a failed signature sends nothing', { signUpload: vi.fn(async () => Promise.reject(new Error('Not implemented'))) }, []],
    ['a refused record fails the upload', { createRecord: vi.fn(async () => null) }, ['sign t/p/files/c1 image/png', 'transfer']],
  ])('%s', async (_case, overrides, expectedCalls) => {
    const { all, calls } = steps(overrides);
    const events: UploadEvent[] = [];
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const record = await runUpload(all, {
      file: picked('a.png', 'image/png'),
      code: 'c1',
      path: 't/p/files/c1',
      owner: { project: 'p' },
      report: (event) => events.push(event),
    });
    expect(record).toBeNull();
    expect(calls).toEqual(expectedCalls);
    expect(events.at(-1)).toEqual({ kind: 'failed', code: 'c1' });
  });

  it('files a recorded story as a story whatever its type, and an untyped file as octet-stream', async () => {
    const { all } = steps();
    await runUpload(all, {
      file: picked('story_x', 'video/webm;codecs=vp8', true),
      code: 's',
      path: 't/p/files/s',
      owner: {},
      report: () => {},
    });
    expect(all.createRecord).toHaveBeenLastCalledWith(
      expect.objectContaining({ category: 'story', type: 'video/webm;codecs=vp8' }),
    );
    await runUpload(all, { file: picked('notes', ''), code: 'n', path: 't/p/files/n', owner: {}, report: () => {} });
    expect(all.signUpload).toHaveBeenLastCalledWith('t/p/files/n', 'application/octet-stream');
  });
});
