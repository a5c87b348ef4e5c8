/** Short clips the client plays, served from /sounds/. */
export type SoundName = 'message' | 'notification' | 'ringing';

const CLIPS: Record<SoundName, string> = {
  message: '/sounds/pingchat.mp3',
  notification: '/sounds/notification.mp3',
  ringing: '/sounds/ringcall.mp3',
};

// The ringing loops until someone answers, so it is the one clip that must be reachable to stop.
let ringing: HTMLAudioElement | null = null;

/**
 * Plays a clip, each time on a fresh audio element; "ringing" loops until `stop`. A play the
 * browser refuses (no user gesture yet) is logged and ignored.
 */
export function sound(name: SoundName): void {
  try {
    const audio = new Audio(CLIPS[name]);
    if (name === 'ringing') {
      stop();
      audio.loop = true;
      ringing = audio;
    }
    void audio.play().catch((error: unknown) => console.warn(`Could not play the ${name} sound:`, error));
  } catch (error) {
    console.warn(`Could not play the ${name} sound:`, error);
  }
}

/** Silences the ringing, if it is playing. */
export function stop(): void {
  ringing?.pause();
  ringing = null;
}
