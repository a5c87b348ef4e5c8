import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { sound, stop } from './sound';

class FakeAudio {
  static made: FakeAudio[] = [];
  loop = false;
  paused = true;
  constructor(readonly src: string) {
    FakeAudio.made.push(this);
  }
  play() {
    this.paused = false;
    return Promise.resolve();
  }
  pause() {
    this.paused = true;
  }
}

describe('sound', () => {
  beforeEach(() => {
    FakeAudio.made = [];
    vi.stubGlobal('Audio', FakeAudio);
  });
  afterEach(() => {
    stop();
    vi.unstubAllGlobals();
  });

  it('plays each clip once on its own element, and loops only the ringing until stopped', () => {
    sound('message');
    sound('message');
    sound('ringing');
    expect(FakeAudio.made.map((a) => [a.src, a.loop])).toEqual([
      ['/sounds/pingchat.mp3', false],
      ['/sounds/pingchat.mp3', false],
      ['/sounds/ringcall.mp3', true],
    ]);
    stop();
    expect(FakeAudio.made.map((a) => a.paused)).toEqual([false, false, true]);
  });

  it('keeps a single ringing going when a second call rings', () => {
    sound('ringing');
    sound('ringing');
    expect(FakeAudio.made.map((a) => a.paused)).toEqual([true, false]);
  });

  it('logs a play the browser refuses instead of throwing', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(FakeAudio.prototype, 'play').mockRejectedValueOnce(new Error('NotAllowedError'));
    expect(() => sound('notification')).not.toThrow();
    await vi.waitFor(() => expect(warn).toHaveBeenCalledWith('Could not play the notification sound:', expect.any(Error)));
    warn.mockRestore();
  });
});
