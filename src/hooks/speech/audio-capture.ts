import { addCaptureProcessor, CAPTURE_PROCESSOR } from './capture-processor';
import { SPEECH_SAMPLE_RATE } from './pcm';

/** A running microphone capture: its stream, its audio graph and the level analyser. */
export interface AudioCapture {
  stream: MediaStream;
  context: AudioContext;
  analyser: AnalyserNode;
}

/** Asks for the microphone as dictation wants it: 16 kHz mono, echo cancelled, noise suppressed. */
export function openMicrophone(): Promise<MediaStream> {
  if (!navigator.mediaDevices?.getUserMedia) return Promise.reject(new Error('No media devices here'));
  return navigator.mediaDevices.getUserMedia({
    audio: { sampleRate: SPEECH_SAMPLE_RATE, channelCount: 1, echoCancellation: true, noiseSuppression: true },
  });
}

/**
 * The audio graph at 16 kHz: the microphone feeds a level analyser and the capture processor,
 * whose blocks reach `onBlock`; the processor's output goes to the speakers through a gain of 0
 * so that nothing is heard but the graph keeps running.
 */
export async function startCapture(stream: MediaStream, onBlock: (block: Float32Array) => void): Promise<AudioCapture> {
  const context = new AudioContext({ sampleRate: SPEECH_SAMPLE_RATE });
  try {
    await addCaptureProcessor(context);
    const source = context.createMediaStreamSource(stream);
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    analyser.smoothingTimeConstant = 0.3;
    const processor = new AudioWorkletNode(context, CAPTURE_PROCESSOR);
    processor.port.onmessage = (event: MessageEvent<Float32Array>) => onBlock(event.data);
    const silent = context.createGain();
    silent.gain.value = 0;
    source.connect(analyser);
    source.connect(processor);
    processor.connect(silent);
    silent.connect(context.destination);
    return { stream, context, analyser };
  } catch (error) {
    void context.close().catch(() => undefined);
    throw error;
  }
}

/** Stops the microphone's tracks and closes the graph; safe to call with parts missing. */
export function releaseCapture(stream: MediaStream | null, context: AudioContext | null): void {
  stream?.getTracks().forEach((track) => track.stop());
  if (context && context.state !== 'closed') void context.close().catch(() => undefined);
}
