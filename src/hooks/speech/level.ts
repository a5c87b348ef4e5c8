/** Root mean square (full scale 1) under which a sample window counts as silence. */
export const SILENCE_THRESHOLD = 0.02;
/** Silence longer than this stops a recording by itself. */
export const SILENCE_TIMEOUT = 3000;

/** The meter's level 0 … 1 from an analyser's byte waveform (128 is silence). */
export function levelFromWaveform(bytes: Uint8Array): number {
  let peak = 0;
  for (const value of bytes) peak = Math.max(peak, Math.abs(value - 128));
  return Math.min(1, (peak / 128) * 1.5);
}

/** Root mean square of float samples. */
export function rootMeanSquare(samples: Float32Array): number {
  if (samples.length === 0) return 0;
  let sum = 0;
  for (const value of samples) sum += value * value;
  return Math.sqrt(sum / samples.length);
}

/**
 * Follows the loudness of each sample window; `observe` answers true once the windows have
 * stayed below the threshold for more than the timeout. A loud window starts the count again.
 */
export function createSilenceWatch(threshold = SILENCE_THRESHOLD, timeout = SILENCE_TIMEOUT) {
  let quietSince: number | null = null;
  return {
    observe(rms: number, now: number): boolean {
      if (rms >= threshold) {
        quietSince = null;
        return false;
      }
      if (quietSince === null) quietSince = now;
      return now - quietSince > timeout;
    },
    reset() {
      quietSince = null;
    },
  };
}
