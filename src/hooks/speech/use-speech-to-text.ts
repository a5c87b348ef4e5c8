import { useApolloClient, useSubscription } from '@apollo/client/react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { END_SPEECH_SESSION, SEND_AUDIO_CHUNK, START_SPEECH_SESSION, SUB_SPEECH_TRANSCRIPTION } from '@/js/queries';
import { dispatchToast } from '@/tessera/utils/dispatch-toast';
import { openMicrophone, releaseCapture, startCapture, type AudioCapture } from './audio-capture';
import { createSilenceWatch, levelFromWaveform, rootMeanSquare } from './level';
import { joinToPcm16, pcm16ToBase64 } from './pcm';
import { finishSegments } from './segments';

/** How often the collected samples go to the service. */
export const CHUNK_SEND_INTERVAL = 600;

export interface SpeechToTextState {
  isRecording: boolean;
  isProcessing: boolean;
  /** The current interim text, not yet final. */
  transcript: string;
  /** The final segments of this recording, in order. */
  segments: string[];
  error: string | null;
  /** Input level 0 … 1 for the meter. */
  audioLevel: number;
}

export interface SpeechToTextOptions {
  onSegmentComplete?: (segment: string) => void;
  onTranscriptComplete?: (segments: string[]) => void;
}

const INITIAL: SpeechToTextState = {
  isRecording: false,
  isProcessing: false,
  transcript: '',
  segments: [],
  error: null,
  audioLevel: 0,
};

interface TranscriptionEvent {
  speechTranscription?: { text?: string | null; isFinal?: boolean | null } | null;
}

interface EndAnswer {
  endSpeechSession?: { finalTranscript?: string | null } | null;
}

// Microphone refusals carry this name (older engines used the second).
const isRefusal = (error: unknown) =>
  error instanceof DOMException && (error.name === 'NotAllowedError' || error.name === 'PermissionDeniedError');

/**
 * Dictation: captures the microphone, streams it to the service in 600 ms chunks, follows the
 * interim and final transcription of the session, and stops on request or after 3 s of silence.
 */
export function useSpeechToText({ onSegmentComplete, onTranscriptComplete }: SpeechToTextOptions = {}) {
  const client = useApolloClient();
  const { t } = useTranslation('global');
  const [state, setState] = useState<SpeechToTextState>(INITIAL);
  const [sessionId, setSessionId] = useState<string | null>(null);

  // What the page thread reads between renders: the running recording's parts.
  const session = useRef<string | null>(null);
  const recording = useRef(false);
  const live = useRef({ transcript: '', segments: [] as string[] });
  const blocks = useRef<Float32Array[]>([]);
  const capture = useRef<AudioCapture | null>(null);
  const stream = useRef<MediaStream | null>(null);
  const timers = useRef<{ chunk?: ReturnType<typeof setInterval>; frame?: number }>({});
  const callbacks = useRef({ onSegmentComplete, onTranscriptComplete });
  useEffect(() => {
    callbacks.current = { onSegmentComplete, onTranscriptComplete };
  }, [onSegmentComplete, onTranscriptComplete]);

  const sendCollected = useCallback(() => {
    const id = session.current;
    if (!id || blocks.current.length === 0) return;
    const chunk = pcm16ToBase64(joinToPcm16(blocks.current));
    blocks.current = [];
    client
      .mutate({
        mutation: SEND_AUDIO_CHUNK,
        variables: { sessionId: id, chunk },
        optimisticResponse: { sendAudioChunk: true },
        // A lost chunk only costs its words: logged here rather than a toast every 600 ms.
        context: { ownErrorMessages: true },
      })
      .catch((error: unknown) => console.warn('A dictation chunk was not sent:', error));
  }, [client]);

  /** Stops the microphone, the graph and the timers; what is collected is dropped. */
  const releaseAudio = useCallback(() => {
    if (timers.current.chunk !== undefined) clearInterval(timers.current.chunk);
    if (timers.current.frame !== undefined) cancelAnimationFrame(timers.current.frame);
    timers.current = {};
    releaseCapture(stream.current, capture.current?.context ?? null);
    stream.current = null;
    capture.current = null;
    blocks.current = [];
  }, []);

  const forgetSession = useCallback(() => {
    session.current = null;
    setSessionId(null);
  }, []);

  const cancelRecording = useCallback(() => {
    recording.current = false;
    releaseAudio();
    forgetSession();
    live.current = { transcript: '', segments: [] };
    setState(INITIAL);
  }, [releaseAudio, forgetSession]);

  const stopRecording = useCallback(async () => {
    const id = session.current;
    if (!id || !recording.current) return;
    recording.current = false;
    setState((s) => ({ ...s, isRecording: false, isProcessing: true, audioLevel: 0 }));
    sendCollected();
    // The microphone goes at once; the session stays until the end answers, so that final
    // pieces still on their way are written.
    releaseAudio();
    try {
      const answer = await client.mutate<EndAnswer>({ mutation: END_SPEECH_SESSION, variables: { sessionId: id } });
      const serverFinal = (answer.data?.endSpeechSession?.finalTranscript ?? '').trim();
      const { segments, added } = finishSegments(live.current.segments, live.current.transcript, serverFinal);
      added.forEach((segment) => callbacks.current.onSegmentComplete?.(segment));
      callbacks.current.onTranscriptComplete?.(segments);
      live.current = { transcript: '', segments };
      setState((s) => ({ ...s, isProcessing: false, transcript: '', segments }));
    } catch (error) {
      console.error('Dictation could not be finished:', error);
      setState((s) => ({ ...s, isProcessing: false, error: t('chat_input.transcription_error', 'Transcription failed') }));
    } finally {
      if (session.current === id) forgetSession();
    }
  }, [client, sendCollected, releaseAudio, forgetSession, t]);

  const stopRef = useRef(stopRecording);
  useEffect(() => {
    stopRef.current = stopRecording;
  }, [stopRecording]);

  const startRecording = useCallback(async () => {
    if (recording.current || stream.current) return;
    const fail = (error: unknown) => {
      releaseAudio();
      forgetSession();
      const text = isRefusal(error)
        ? t('chat_input.microphone_permission_denied', 'Microphone permission denied')
        : t('chat_input.microphone_error', 'Could not access microphone');
      console.error('Dictation could not start:', error);
      setState({ ...INITIAL, error: text });
      dispatchToast({ variant: 'error', title: text });
    };
    try {
      stream.current = await openMicrophone();
    } catch (error) {
      return fail(error);
    }
    const id = crypto.randomUUID();
    session.current = id;
    client
      .mutate({
        mutation: START_SPEECH_SESSION,
        variables: { sessionId: id },
        optimisticResponse: { startSpeechSession: { __typename: 'SpeechSession', sessionId: id } },
      })
      .catch((error: unknown) => {
        // The transport has shown the service's reason (no dictation on this server, say).
        console.warn('Dictation was refused:', error);
        if (session.current === id) cancelRecording();
      });
    try {
      capture.current = await startCapture(stream.current!, (block) => {
        if (recording.current) blocks.current.push(block);
      });
    } catch (error) {
      return fail(error);
    }
    if (session.current !== id) return releaseAudio();
    recording.current = true;
    live.current = { transcript: '', segments: [] };
    setState({ ...INITIAL, isRecording: true });
    setSessionId(id);
    timers.current.chunk = setInterval(sendCollected, CHUNK_SEND_INTERVAL);

    const analyser = capture.current.analyser;
    const bytes = new Uint8Array(analyser.fftSize);
    const floats = new Float32Array(analyser.fftSize);
    const silence = createSilenceWatch();
    const onFrame = () => {
      if (!recording.current) return;
      analyser.getByteTimeDomainData(bytes);
      analyser.getFloatTimeDomainData(floats);
      const level = levelFromWaveform(bytes);
      setState((s) => (s.audioLevel === level ? s : { ...s, audioLevel: level }));
      if (silence.observe(rootMeanSquare(floats), performance.now())) {
        void stopRef.current();
        return;
      }
      timers.current.frame = requestAnimationFrame(onFrame);
    };
    timers.current.frame = requestAnimationFrame(onFrame);
  }, [client, sendCollected, releaseAudio, forgetSession, cancelRecording, t]);

  useSubscription<TranscriptionEvent>(SUB_SPEECH_TRANSCRIPTION, {
    variables: { sessionId },
    skip: !sessionId,
    onData: ({ data }) => {
      const piece = data.data?.speechTranscription;
      const text = piece?.text;
      if (!text || !session.current) return;
      if (piece.isFinal) {
        const segment = text.trim();
        live.current = { transcript: '', segments: [...live.current.segments, segment] };
        setState((s) => ({ ...s, transcript: '', segments: live.current.segments }));
        if (segment) callbacks.current.onSegmentComplete?.(segment);
      } else {
        live.current = { ...live.current, transcript: text };
        setState((s) => ({ ...s, transcript: text }));
      }
    },
  });

  // Leaving the page or the editor releases the microphone.
  useEffect(
    () => () => {
      recording.current = false;
      releaseAudio();
      session.current = null;
    },
    [releaseAudio],
  );

  return { state, startRecording, stopRecording, cancelRecording };
}
