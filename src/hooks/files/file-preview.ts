// What the client learns about a file before uploading it: its category, a thumbnail, a length.

export interface FilePreview {
  base64: string | null;
  blob: Blob | null;
  category: 'media' | 'document';
  duration: number | null;
}

const NO_MEDIA_PREVIEW: FilePreview = { base64: null, blob: null, category: 'media', duration: null };

export function isPicture(type: string): boolean {
  return type.includes('image') && !type.includes('heic') && !type.includes('adobe');
}

function readAsDataUrl(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('The file could not be read'));
    reader.readAsDataURL(file);
  });
}

// A frame 2.5 s in (or the last one of a shorter clip) says more than the often black first.
function videoFrame(file: Blob): Promise<FilePreview> {
  return new Promise((resolve) => {
    const address = URL.createObjectURL(file);
    const video = document.createElement('video');
    video.muted = true;
    video.preload = 'metadata';
    let done = false;
    // Some recordings never report a seek; the upload must not wait on a thumbnail.
    const giveUp = setTimeout(() => finish(NO_MEDIA_PREVIEW), 5000);
    const finish = (preview: FilePreview) => {
      if (done) return;
      done = true;
      clearTimeout(giveUp);
      URL.revokeObjectURL(address);
      video.removeAttribute('src');
      resolve(preview);
    };
    video.onerror = () => finish(NO_MEDIA_PREVIEW);
    video.onloadedmetadata = () => {
      const duration = Number.isFinite(video.duration) ? video.duration : 0;
      video.onseeked = () => {
        const canvas = document.createElement('canvas');
        canvas.width = video.videoWidth;
        canvas.height = video.videoHeight;
        const context = canvas.getContext('2d');
        if (!context) return finish({ ...NO_MEDIA_PREVIEW, duration: Math.round(duration) });
        context.drawImage(video, 0, 0);
        const base64 = canvas.toDataURL('image/png');
        canvas.toBlob((blob) => finish({ base64, blob, category: 'media', duration: Math.round(duration) }), 'image/png');
      };
      video.currentTime = Math.min(2.5, duration);
    };
    video.src = address;
  });
}

/** Pictures are read as they are; videos give a frame; anything else is a document. Never fails. */
export async function generateFilePreview(file: Blob): Promise<FilePreview> {
  const type = file.type ?? '';
  if (isPicture(type)) {
    try {
      const base64 = await readAsDataUrl(file);
      return { base64, blob: file, category: 'media', duration: null };
    } catch {
      return NO_MEDIA_PREVIEW;
    }
  }
  if (type.includes('video')) return videoFrame(file);
  return { base64: null, blob: null, category: 'document', duration: null };
}
