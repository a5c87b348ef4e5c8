import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { storyFileName } from '@/hooks/files';
import { useDialog } from '@/tessera';
import { STORY_MIME_TYPE } from './story-clock';

export type StoryState = 'loading' | 'init' | 'record' | 'stop';

const CAMERA: MediaStreamConstraints = { audio: true, video: { width: 1280, height: 720 } };
const RECORD_AFTER_SHARING_MS = 500;

const stopTracks = (stream: MediaStream | null) => stream?.getTracks().forEach((track) => track.stop());

/**
 * The recorder: a live camera (or screen with microphone) preview, a MediaRecorder over it, and
 * the recorded clip. Every capture track is stopped when the recording ends, when the dialog
 * closes and when the page goes away.
 */
export function useStory() {
  const { t } = useTranslation('global');
  const { showToast } = useDialog();
  const [state, setState] = useState<StoryState>('loading');
  const [time, setTime] = useState(0);
  const [camera, setCamera] = useState(true);
  const [isScreenSharing, setIsScreenSharing] = useState(false);
  const videoRef = useRef<HTMLVideoElement | null>(null);
  const stream = useRef<MediaStream | null>(null);
  const recorder = useRef<MediaRecorder | null>(null);
  const chunks = useRef<Blob[]>([]);
  const clip = useRef<Blob | null>(null);
  const clipAddress = useRef<string | null>(null);
  const timer = useRef<ReturnType<typeof setInterval> | null>(null);
  const closed = useRef(false);

  const show = useCallback((next: MediaStream | null, recorded?: string) => {
    const video = videoRef.current;
    if (!video) return;
    video.srcObject = next;
    if (recorded) video.src = recorded;
    else video.removeAttribute('src');
    video.muted = !recorded;
    video.loop = Boolean(recorded);
    void video.play().catch(() => undefined);
  }, []);

  const replaceStream = useCallback(
    (next: MediaStream | null) => {
      if (stream.current !== next) stopTracks(stream.current);
      stream.current = next;
      if (closed.current) stopTracks(next);
      else show(next);
    },
    [show],
  );

  const stopClock = () => {
    if (timer.current) clearInterval(timer.current);
    timer.current = null;
  };

  const finish = useCallback(() => {
    closed.current = true;
    stopClock();
    if (recorder.current && recorder.current.state !== 'inactive') recorder.current.stop();
    stopTracks(stream.current);
    stream.current = null;
    if (clipAddress.current) URL.revokeObjectURL(clipAddress.current);
    clipAddress.current = null;
  }, []);

  const startCamera = useCallback(
    async (devices?: { video?: string; audio?: string }) => {
      try {
        const constraints: MediaStreamConstraints = devices
          ? {
              audio: devices.audio ? { deviceId: { exact: devices.audio } } : true,
              video: { width: 1280, height: 720, ...(devices.video && { deviceId: { exact: devices.video } }) },
            }
          : CAMERA;
        replaceStream(await navigator.mediaDevices.getUserMedia(constraints));
        setCamera(true);
        setIsScreenSharing(false);
        setState('init');
      } catch (error) {
        console.warn('The camera could not be opened:', error);
        showToast({
          variant: 'info',
          title: t('stories.permissionTitle', 'Camera and Microphone '),
          description: t('stories.permissionBody', ' permissions required to go ahead.'),
        });
        setState('loading');
      }
    },
    [replaceStream, showToast, t],
  );

  const startRecording = useCallback(() => {
    const source = stream.current;
    if (!source) return;
    chunks.current = [];
    const supported = typeof MediaRecorder.isTypeSupported !== 'function' || MediaRecorder.isTypeSupported(STORY_MIME_TYPE);
    const next = new MediaRecorder(source, supported ? { mimeType: STORY_MIME_TYPE } : undefined);
    next.ondataavailable = (event) => event.data.size > 0 && chunks.current.push(event.data);
    next.onstop = () => {
      stopClock();
      clip.current = new Blob(chunks.current, { type: STORY_MIME_TYPE });
      stopTracks(stream.current);
      stream.current = null;
      if (closed.current) return;
      if (clipAddress.current) URL.revokeObjectURL(clipAddress.current);
      clipAddress.current = URL.createObjectURL(clip.current);
      show(null, clipAddress.current);
      setState('stop');
    };
    recorder.current = next;
    next.start(1000);
    const started = Date.now();
    setTime(0);
    timer.current = setInterval(() => setTime(Date.now() - started), 1000);
    setState('record');
  }, [show]);

  const stopRecording = useCallback(() => {
    if (recorder.current && recorder.current.state !== 'inactive') recorder.current.stop();
  }, []);

  const startScreenCapture = useCallback(
    async (recordNow: boolean) => {
      try {
        const display = await navigator.mediaDevices.getDisplayMedia({ video: true, audio: false });
        const microphone = await navigator.mediaDevices.getUserMedia({ audio: true }).catch(() => null);
        const combined = new MediaStream([...display.getVideoTracks(), ...(microphone?.getAudioTracks() ?? [])]);
        // Sharing ended from the browser's own bar: back to the camera, keeping what was recorded.
        display.getVideoTracks()[0]?.addEventListener('ended', () => {
          if (recorder.current?.state === 'recording') recorder.current.stop();
          else if (!closed.current) void startCamera();
        });
        replaceStream(combined);
        setCamera(false);
        setIsScreenSharing(true);
        setState('init');
        if (recordNow) setTimeout(() => !closed.current && startRecording(), RECORD_AFTER_SHARING_MS);
      } catch (error) {
        console.warn('Screen capture failed:', error);
        void startCamera();
      }
    },
    [replaceStream, startCamera, startRecording],
  );

  const switchMode = useCallback(() => {
    if (!camera) void startCamera();
  }, [camera, startCamera]);

  const switchCamera = useCallback(
    (videoId?: string, audioId?: string) => startCamera({ video: videoId, audio: audioId }),
    [startCamera],
  );

  /** The recorded clip as the file to post, or null when nothing was recorded. */
  const takeClip = useCallback((): File | null => {
    if (!clip.current || clip.current.size === 0) return null;
    return Object.assign(new File([clip.current], storyFileName(), { type: STORY_MIME_TYPE }), { isStory: true });
  }, []);

  useEffect(() => {
    closed.current = false;
    // Opened after the first paint, so that the dialog shows its loading notice meanwhile.
    void Promise.resolve().then(() => startCamera());
    const onLeave = () => finish();
    window.addEventListener('pagehide', onLeave);
    return () => {
      window.removeEventListener('pagehide', onLeave);
      finish();
    };
    // Opened once per dialog.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return {
    state,
    time,
    camera,
    isScreenSharing,
    videoRef,
    switchMode,
    startRecording,
    stopRecording,
    takeClip,
    cancel: finish,
    switchCamera,
    startCamera,
    startScreenCapture,
    finish,
  };
}
