/** Short clips the client plays, served from /sounds/. */
export type SoundName = 'message' | 'notification';

const CLIPS: Record<SoundName, string> = {
  message: '/sounds/pingchat.mp3',
  notification: '/sounds/notification.mp3',
};

/** Plays a clip once; a play the browser refuses (no user gesture yet) is logged and ignored. */
export function sound(name: SoundName): void {
  try {
    const audio = new Audio(CLIPS[name]);
    void audio.play().catch((error: unknown) => console.warn(`Could not play the ${name} sound:`, error));
  } catch (error) {
    console.warn(`Could not play the ${name} sound:`, error);
  }
}
