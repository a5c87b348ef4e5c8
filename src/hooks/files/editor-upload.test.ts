import { describe, expect, it, vi } from 'vitest';
import { runEditorUpload, type EditorUploadSteps } from './editor-upload';
import { editorFilePath } from './storage-path';
import type { UploadEvent } from './upload-entries';

const CDN = 'http://127.0.0.1:8080/files/';
const path = editorFilePath('team1', 'space1', 'doc1', 'code1');

function run(steps: Partial<EditorUploadSteps>, file = new File(['png'], 'pic.png', { type: 'image/png' })) {
  const events: UploadEvent[] = [];
  const signUpload = vi.fn(async () => 'http://127.0.0.1:8080/files/signed?sig=x');
  const transfer = vi.fn(async (_url: string, _file: Blob, _type: string, onProgress: (p: number) => void) => {
    onProgress(50);
  });
  const promise = runEditorUpload(
    { signUpload, transfer, ...steps },
    { file, code: 'code1', path, cdn: CDN, report: (event) => events.push(event) },
  );
  return { promise, events, signUpload, transfer };
}

describe('uploads into editor blocks', () => {
  it('stores under the room and gives the block the CDN address of that path', async () => {
    expect(path).toBe('team1/docs/space1/doc1/code1');
    const { promise, events, signUpload, transfer } = run({});
    await expect(promise).resolves.toBe(`${CDN}team1/docs/space1/doc1/code1`);
    expect(signUpload).toHaveBeenCalledWith(path, 'image/png');
    expect(transfer.mock.calls[0]?.slice(0, 3)).toEqual([
      'http://127.0.0.1:8080/files/signed?sig=x',
      expect.any(File),
      'image/png',
    ]);
    expect(events.map((e) => e.kind)).toEqual(['started', 'progress', 'saved']);
  });

  it('signs a file without a media type as binary data', async () => {
    const { promise, signUpload } = run({}, new File(['x'], 'blob'));
    await promise;
    expect(signUpload).toHaveBeenCalledWith(path, 'application/octet-stream');
  });

  it.each([
    ['the address cannot be signed', { signUpload: () => Promise.reject(new Error('forbidden')) }],
    ['the bytes are refused', { transfer: () => Promise.reject(new Error('The upload was refused (status 403)')) }],
  ])('rejects, keeping no address, when %s', async (_case, steps) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const { promise, events } = run(steps);
    await expect(promise).rejects.toThrow();
    expect(events.at(-1)).toEqual({ kind: 'failed', code: 'code1' });
  });
});
