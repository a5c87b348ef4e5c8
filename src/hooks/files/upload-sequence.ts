import type { File as FileRecord } from '@/js/types';
import type { FilePreview } from './file-preview';
import { newUploadCode, spaceFilePath } from './storage-path';
import type { UploadEvent } from './upload-entries';

// One upload with a file record: preview, signed address, transfer, then the record. The steps
// are passed in so that the order and its failures can be followed without a network.

/** A picked file; the story recorder marks its clips so that they are filed as stories. */
export type PickedFile = File & { isStory?: boolean };

export interface UploadOwner {
  project?: string | null;
  folder?: string | null;
  task?: string | null;
  privat?: string | null;
}

export interface UploadSteps {
  preview(file: PickedFile): Promise<FilePreview>;
  /** The signed PUT address for the path and media type. */
  signUpload(path: string, type: string): Promise<string>;
  transfer(url: string, file: PickedFile, type: string, onProgress: (percent: number) => void): Promise<void>;
  createRecord(variables: Record<string, unknown>): Promise<FileRecord | null>;
}

export interface UploadRequest {
  file: PickedFile;
  code: string;
  path: string;
  owner: UploadOwner;
  report(event: UploadEvent): void;
}

/**
 * Runs the sequence and resolves to the new record, or to null when a step failed. The record
 * is asked for only after the bytes were accepted: a failed transfer leaves nothing behind.
 */
export async function runUpload(
  steps: UploadSteps,
  { file, code, path, owner, report }: UploadRequest,
): Promise<FileRecord | null> {
  const type = file.type || 'application/octet-stream';
  report({ kind: 'started', code, name: file.name, type });
  try {
    const preview = await steps.preview(file);
    const url = await steps.signUpload(path, type);
    await steps.transfer(url, file, type, (percent) => report({ kind: 'progress', code, percent }));
    report({ kind: 'progress', code, percent: 100 });
    const record = await steps.createRecord({
      name: file.name,
      code,
      type,
      size: file.size,
      category: file.isStory ? 'story' : preview.category,
      ...(preview.duration !== null && { duration: preview.duration }),
      location: path,
      ...Object.fromEntries(Object.entries(owner).filter(([, id]) => id)),
    });
    if (!record) throw new Error('The file record was not created');
    report({ kind: 'saved', code });
    return record;
  } catch (error) {
    console.warn(`Uploading ${file.name} failed:`, error);
    report({ kind: 'failed', code });
    return null;
  }
}

/** Uploads each file into a space's files, recorded with `owner`; null for each one that failed. */
export function uploadIntoSpace(
  steps: UploadSteps,
  files: readonly PickedFile[],
  target: { teamId: string; spaceId: string; owner: UploadOwner; report: UploadRequest['report'] },
): Promise<Array<FileRecord | null>> {
  return Promise.all(
    files.map((file) => {
      const code = newUploadCode();
      const path = spaceFilePath(target.teamId, target.spaceId, code);
      return runUpload(steps, { file, code, path, owner: target.owner, report: target.report });
    }),
  );
}
