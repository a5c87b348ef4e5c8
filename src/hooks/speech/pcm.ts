/** Samples per second of the audio the service transcribes: mono, signed 16-bit, little-endian. */
export const SPEECH_SAMPLE_RATE = 16000;

/** One sample of full scale 1 as a signed 16-bit value: clamped, fractions cut towards zero. */
export function toPcm16(sample: number): number {
  const clamped = Math.max(-1, Math.min(1, Number.isNaN(sample) ? 0 : sample));
  // "| 0" also turns the -0 of a tiny negative sample into 0.
  return Math.trunc(clamped < 0 ? clamped * 32768 : clamped * 32767) | 0;
}

/** The blocks of samples in order, as one run of 16-bit values. */
export function joinToPcm16(blocks: readonly Float32Array[]): Int16Array {
  const total = blocks.reduce((sum, block) => sum + block.length, 0);
  const out = new Int16Array(total);
  let at = 0;
  for (const block of blocks) {
    for (let i = 0; i < block.length; i += 1) out[at + i] = toPcm16(block[i]);
    at += block.length;
  }
  return out;
}

/** The standard base64 text of the samples' little-endian bytes. */
export function pcm16ToBase64(samples: Int16Array): string {
  const bytes = new Uint8Array(samples.length * 2);
  const view = new DataView(bytes.buffer);
  samples.forEach((value, i) => view.setInt16(i * 2, value, true));
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}
