/** Camera and microphone access for meetings: the quality profile and device lists. */

/** Capture 1920 × 1080 at 30 frames per second; the room caps sending at 1600 kbit/s. */
export const VIDEO_PROFILE = { width: 1920, height: 1080, frameRate: 30 } as const;

export function videoConstraints(deviceId: string | null): MediaTrackConstraints {
  return {
    ...(deviceId ? { deviceId: { exact: deviceId } } : {}),
    width: { ideal: VIDEO_PROFILE.width },
    height: { ideal: VIDEO_PROFILE.height },
    frameRate: { ideal: VIDEO_PROFILE.frameRate },
  };
}

export function audioConstraints(deviceId: string | null): MediaTrackConstraints | boolean {
  return deviceId ? { deviceId: { exact: deviceId } } : true;
}

export interface DeviceLists {
  audioDevices: MediaDeviceInfo[];
  videoDevices: MediaDeviceInfo[];
  audioOutputDevices: MediaDeviceInfo[];
}

export function splitDevices(devices: MediaDeviceInfo[]): DeviceLists {
  return {
    audioDevices: devices.filter((d) => d.kind === 'audioinput'),
    videoDevices: devices.filter((d) => d.kind === 'videoinput'),
    audioOutputDevices: devices.filter((d) => d.kind === 'audiooutput'),
  };
}

export type BackgroundEffect = 'none' | 'blur-low' | 'blur-medium' | 'blur-high' | 'office' | 'nature' | 'abstract';

export const BACKGROUND_EFFECTS: BackgroundEffect[] = [
  'none',
  'blur-low',
  'blur-medium',
  'blur-high',
  'office',
  'nature',
  'abstract',
];

const EFFECT_KEY = 'meeting.backgroundEffect';
const IMAGE_KEY = 'meeting.backgroundImage';

export function storedBackgroundEffect(): BackgroundEffect {
  try {
    const value = localStorage.getItem(EFFECT_KEY);
    return BACKGROUND_EFFECTS.includes(value as BackgroundEffect) ? (value as BackgroundEffect) : 'none';
  } catch {
    return 'none';
  }
}

export function storedBackgroundImage(): string | null {
  try {
    return localStorage.getItem(IMAGE_KEY);
  } catch {
    return null;
  }
}

export function persistBackground(effect: BackgroundEffect, image: string | null): void {
  try {
    localStorage.setItem(EFFECT_KEY, effect);
    if (image && (effect === 'office' || effect === 'nature' || effect === 'abstract')) localStorage.setItem(IMAGE_KEY, image);
    else localStorage.removeItem(IMAGE_KEY);
  } catch {
    // Storage refused: the choice holds for this page only.
  }
}

/** Voice level 0..1 of an audio track, read by an analyser every `intervalMs`. Returns a stop function. */
export function watchLevel(track: MediaStreamTrack, onLevel: (level: number) => void, intervalMs = 100): () => void {
  const AudioContextClass = globalThis.AudioContext;
  if (!AudioContextClass) return () => undefined;
  const context = new AudioContextClass();
  const source = context.createMediaStreamSource(new MediaStream([track]));
  const analyser = context.createAnalyser();
  analyser.fftSize = 512;
  source.connect(analyser);
  const samples = new Float32Array(analyser.fftSize);
  const timer = setInterval(() => {
    analyser.getFloatTimeDomainData(samples);
    let sum = 0;
    for (const s of samples) sum += s * s;
    // RMS of speech sits around 0.05-0.2; scale so that ordinary speech reads well above 0.02.
    onLevel(Math.min(1, Math.sqrt(sum / samples.length) * 4));
  }, intervalMs);
  return () => {
    clearInterval(timer);
    source.disconnect();
    void context.close().catch(() => undefined);
  };
}
