// The two ways bytes reach storage: one PUT to a signed address, with or without progress.

export type ProgressListener = (percent: number) => void;

/**
 * One PUT of the file with the Content-Type that was signed. Progress comes from the upload's
 * own events, so it follows the bytes on the wire. Resolves on status 200; any other status,
 * a network failure or an abort rejects with an Error saying which.
 */
export function uploadToSignedUrl(url: string, file: Blob, type: string, onProgress?: ProgressListener): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('PUT', url);
    request.setRequestHeader('Content-Type', type);
    if (onProgress) {
      request.upload.onprogress = (event) => {
        if (event.lengthComputable && event.total > 0) onProgress((event.loaded / event.total) * 100);
      };
    }
    request.onload = () => {
      if (request.status === 200) resolve();
      else reject(new Error(`The upload was refused (status ${request.status})`));
    };
    request.onerror = () => reject(new Error('The upload failed: network error'));
    request.onabort = () => reject(new Error('The upload was aborted'));
    request.send(file);
  });
}

/** A PUT without progress for editor pictures: any answer counts, only a network failure fails. */
export async function uploadToUrl(file: Blob & { type: string }, url: string): Promise<void> {
  await fetch(url, { method: 'PUT', headers: { 'Content-Type': file.type }, body: file });
}
