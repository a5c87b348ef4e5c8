import { Zip, ZipDeflate } from 'fflate';

// A ZIP built as the bytes arrive: each file's body is read piece by piece and compressed
// straight into the archive, so a large folder is held once, compressed, not twice.

export const ZIP_LEVEL = 6;

export interface ArchiveSource {
  /** The entry's name inside the archive. */
  name: string;
  /** Opens the file's bytes; null (or a throw) skips the file before anything is written. */
  open(): Promise<ReadableStream<Uint8Array> | null>;
}

export interface ArchiveProgress {
  /** Bytes read so far, over all files. */
  read: number;
  /** Files written so far. */
  done: number;
}

export interface ArchiveResult {
  blob: Blob;
  /** Names written, in order; the skipped ones are absent. */
  written: string[];
}

/**
 * Writes every source that opens into one archive, in order, with DEFLATE at level 6. A source
 * that fails to open is skipped; a failure while a body is being read fails the whole archive,
 * because a half-written entry would unpack as a damaged file.
 */
export async function buildArchive(
  sources: readonly ArchiveSource[],
  onProgress?: (progress: ArchiveProgress) => void,
): Promise<ArchiveResult> {
  const parts: Uint8Array[] = [];
  let failure: Error | null = null;
  let finished!: () => void;
  const ended = new Promise<void>((resolve) => {
    finished = resolve;
  });
  const zip = new Zip((error, chunk, final) => {
    if (error) failure = error;
    else parts.push(chunk);
    if (error || final) finished();
  });
  const written: string[] = [];
  let read = 0;
  for (const source of sources) {
    let body: ReadableStream<Uint8Array> | null;
    try {
      body = await source.open();
    } catch (error) {
      console.warn(`Skipping ${source.name} in the archive:`, error);
      continue;
    }
    if (!body) continue;
    const entry = new ZipDeflate(source.name, { level: ZIP_LEVEL });
    zip.add(entry);
    const reader = body.getReader();
    for (;;) {
      const { value, done } = await reader.read();
      if (done) break;
      entry.push(value);
      read += value.byteLength;
      onProgress?.({ read, done: written.length });
      if (failure) throw failure;
    }
    entry.push(new Uint8Array(0), true);
    written.push(source.name);
    onProgress?.({ read, done: written.length });
  }
  zip.end();
  await ended;
  if (failure) throw failure;
  return { blob: new Blob(parts as BlobPart[], { type: 'application/zip' }), written };
}
