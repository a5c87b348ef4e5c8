import type { ProgressListener } from './transfer';
import type { UploadEvent } from './upload-entries';

// An upload into an editor block: signed address, transfer, and the block's address. No file
// record is made; the block itself is what keeps the file.

export interface EditorUploadSteps {
  signUpload(path: string, type: string): Promise<string>;
  transfer(url: string, file: Blob, type: string, onProgress: ProgressListener): Promise<void>;
}

export interface EditorUploadRequest {
  file: File;
  code: string;
  path: string;
  /** Base of uploaded editor files, ending in "/". */
  cdn: string;
  report(event: UploadEvent): void;
}

/**
 * Resolves to the address the block shows, the CDN base followed by the path. Rejects when the
 * address cannot be signed or the bytes are refused, so that the editor keeps no address for a
 * file that was never stored; the upload widget shows the failure either way.
 */
export async function runEditorUpload(
  steps: EditorUploadSteps,
  { file, code, path, cdn, report }: EditorUploadRequest,
): Promise<string> {
  const type = file.type || 'application/octet-stream';
  report({ kind: 'started', code, name: file.name, type });
  try {
    const url = await steps.signUpload(path, type);
    await steps.transfer(url, file, type, (percent) => report({ kind: 'progress', code, percent }));
    report({ kind: 'saved', code });
    return `${cdn}${path}`;
  } catch (error) {
    console.warn(`Uploading ${file.name} into the editor failed:`, error);
    report({ kind: 'failed', code });
    throw error;
  }
}
