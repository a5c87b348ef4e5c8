/** The name the capture processor is registered under in an audio context. */
export const CAPTURE_PROCESSOR = 'brisklane-speech-capture';

// Runs on the audio thread: hands the page a copy of every block of the first channel. Kept as
// text so that the module needs no build step of its own and loads from a blob address.
const SOURCE = `
class SpeechCaptureProcessor extends AudioWorkletProcessor {
  process(inputs) {
    const channel = inputs[0] && inputs[0][0];
    if (channel && channel.length) this.port.postMessage(channel.slice(0));
    return true;
  }
}
registerProcessor('${CAPTURE_PROCESSOR}', SpeechCaptureProcessor);
`;

/** Loads the capture processor into `context`; rejects where audio worklets are not supported. */
export async function addCaptureProcessor(context: AudioContext): Promise<void> {
  if (!context.audioWorklet) throw new Error('Audio worklets are not supported here');
  const url = URL.createObjectURL(new Blob([SOURCE], { type: 'text/javascript' }));
  try {
    await context.audioWorklet.addModule(url);
  } finally {
    URL.revokeObjectURL(url);
  }
}
