import { describe, expect, it } from 'vitest';
import { createSilenceWatch, levelFromWaveform, rootMeanSquare, SILENCE_THRESHOLD } from './level';
import { joinToPcm16, pcm16ToBase64, toPcm16 } from './pcm';

describe('PCM conversion', () => {
  it.each([
    [1.0, 32767],
    [0.5, 16383],
    [-0.5, -16384],
    [-1.0, -32768],
    [1.5, 32767],
    [-7, -32768],
    [0, 0],
    [-0.00001, 0],
    [Number.NaN, 0],
  ])('%d becomes %d', (sample, expected) => {
    expect(toPcm16(sample)).toBe(expected);
  });

  it('joins blocks in order and encodes little-endian bytes as base64', () => {
    const pcm = joinToPcm16([new Float32Array([1, 0.5]), new Float32Array([]), new Float32Array([-0.5, -1])]);
    expect(Array.from(pcm)).toEqual([32767, 16383, -16384, -32768]);
    const bytes = Uint8Array.from(atob(pcm16ToBase64(pcm)), (c) => c.charCodeAt(0));
    expect(Array.from(bytes)).toEqual([0xff, 0x7f, 0xff, 0x3f, 0x00, 0xc0, 0x00, 0x80]);
  });
});

describe('level and silence', () => {
  it('reads the meter level from the byte waveform, at most 1', () => {
    expect(levelFromWaveform(new Uint8Array([128, 128]))).toBe(0);
    expect(levelFromWaveform(new Uint8Array([128, 160, 100]))).toBeCloseTo((32 / 128) * 1.5);
    expect(levelFromWaveform(new Uint8Array([0, 255]))).toBe(1);
    expect(rootMeanSquare(new Float32Array([0.5, -0.5]))).toBeCloseTo(0.5);
  });

  it('stops after more than 3 s of windows below the threshold, and a loud window starts again', () => {
    const quiet = SILENCE_THRESHOLD / 2;
    const watch = createSilenceWatch();
    expect(watch.observe(quiet, 1000)).toBe(false);
    expect(watch.observe(quiet, 3900)).toBe(false); // 2.9 s
    expect(watch.observe(SILENCE_THRESHOLD, 4000)).toBe(false); // at the threshold counts as sound
    expect(watch.observe(quiet, 4100)).toBe(false);
    expect(watch.observe(quiet, 7000)).toBe(false); // 2.9 s since the sound
    expect(watch.observe(quiet, 7200)).toBe(true); // 3.1 s
  });
});
