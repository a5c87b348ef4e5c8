import { act, cleanup, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { scriptedClient, type Answer } from '@/test-support/apollo';
import { renderHookWithProviders } from '@/test-support/render';
import { useSpeechToText } from './use-speech-to-text';

/** The browser's microphone and audio graph, with the capture processor's port in the test's hand. */
function fakeAudio({ refuse = false, loud = false } = {}) {
  const track = { stop: vi.fn() };
  const ports: Array<{ onmessage: ((e: { data: Float32Array }) => void) | null }> = [];
  const node = () => ({ connect: vi.fn() });
  class FakeAudioContext {
    state = 'running';
    destination = {};
    audioWorklet = { addModule: vi.fn(async () => undefined) };
    createMediaStreamSource = node;
    createGain = () => ({ ...node(), gain: { value: 1 } });
    createAnalyser = () => ({
      ...node(),
      fftSize: 2048,
      smoothingTimeConstant: 0,
      getByteTimeDomainData: (bytes: Uint8Array) => bytes.fill(loud ? 200 : 128),
      getFloatTimeDomainData: (floats: Float32Array) => floats.fill(loud ? 0.5 : 0),
    });
    close = vi.fn(async () => {
      this.state = 'closed';
    });
  }
  class FakeWorkletNode {
    port = { onmessage: null };
    connect = vi.fn();
    constructor() {
      ports.push(this.port);
    }
  }
  vi.stubGlobal('AudioContext', FakeAudioContext);
  vi.stubGlobal('AudioWorkletNode', FakeWorkletNode);
  vi.stubGlobal('navigator', {
    ...navigator,
    mediaDevices: {
      getUserMedia: vi.fn(async () => {
        if (refuse) throw new DOMException('denied', 'NotAllowedError');
        return { getTracks: () => [track] };
      }),
    },
  });
  URL.createObjectURL = vi.fn(() => 'blob:capture');
  URL.revokeObjectURL = vi.fn();
  return { track, speak: (samples: number[]) => ports[0].onmessage?.({ data: new Float32Array(samples) }) };
}

function setUp(script: Record<string, Answer | (() => Answer | Promise<Answer>)> = {}) {
  const scripted = scriptedClient({
    StartSpeechSession: (v) => ({ data: { startSpeechSession: { __typename: 'SpeechSession', sessionId: v.sessionId } } }),
    SendAudioChunk: { data: { sendAudioChunk: true } },
    ...script,
  });
  const onSegmentComplete = vi.fn();
  const onTranscriptComplete = vi.fn();
  const view = renderHookWithProviders(() => useSpeechToText({ onSegmentComplete, onTranscriptComplete }), {
    client: scripted.client,
  });
  return { ...scripted, view, onSegmentComplete, onTranscriptComplete };
}

afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('useSpeechToText', () => {
  it('sends what was captured every 600 ms and, cancelled, sends no end and writes nothing', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'requestAnimationFrame', 'cancelAnimationFrame'] });
    const audio = fakeAudio({ loud: true });
    const s = setUp({ SpeechTranscription: 'never' });
    await act(() => s.view.result.current.startRecording());
    expect(s.view.result.current.state.isRecording).toBe(true);
    act(() => {
      audio.speak([0.5, -0.5]);
      audio.speak([1]);
    });
    await act(() => vi.advanceTimersByTimeAsync(600));
    const chunks = s.sent.filter((o) => o.name === 'SendAudioChunk');
    expect(chunks).toHaveLength(1);
    expect(chunks[0].variables.chunk).toBe(btoa(String.fromCharCode(0xff, 0x3f, 0x00, 0xc0, 0xff, 0x7f)));
    expect(s.view.result.current.state.audioLevel).toBeGreaterThan(0);

    act(() => audio.speak([0.1]));
    act(() => s.view.result.current.cancelRecording());
    await act(() => vi.advanceTimersByTimeAsync(1200));
    expect(s.names()).not.toContain('EndSpeechSession');
    expect(s.names().filter((n) => n === 'SendAudioChunk')).toHaveLength(1);
    expect(audio.track.stop).toHaveBeenCalled();
    expect(s.view.result.current.state).toMatchObject({ isRecording: false, isProcessing: false, error: null, audioLevel: 0 });
    expect(s.onSegmentComplete).not.toHaveBeenCalled();
    expect(s.onTranscriptComplete).not.toHaveBeenCalled();
  });

  it('stops by itself after 3 s of silence, adding the final text the service ends with', async () => {
    vi.useFakeTimers({
      toFake: ['setInterval', 'clearInterval', 'requestAnimationFrame', 'cancelAnimationFrame', 'performance'],
    });
    fakeAudio();
    const s = setUp({
      SpeechTranscription: 'never',
      EndSpeechSession: { data: { endSpeechSession: { __typename: 'SpeechSession', finalTranscript: ' hello there ' } } },
    });
    await act(() => s.view.result.current.startRecording());
    await act(() => vi.advanceTimersByTimeAsync(2900));
    expect(s.names()).not.toContain('EndSpeechSession');
    await act(() => vi.advanceTimersByTimeAsync(300));
    await waitFor(() => expect(s.onTranscriptComplete).toHaveBeenCalledWith(['hello there']));
    expect(s.onSegmentComplete).toHaveBeenCalledWith('hello there');
    expect(s.view.result.current.state).toMatchObject({ isRecording: false, isProcessing: false, segments: ['hello there'] });
  });

  it('says the microphone was refused, and a failed end says the transcription failed', async () => {
    fakeAudio({ refuse: true });
    const refused = setUp();
    await act(() => refused.view.result.current.startRecording());
    expect(refused.view.result.current.state.error).toBe('Microphone permission denied');
    expect(refused.names()).toEqual([]);
    cleanup();

    fakeAudio({ loud: true });
    const failing = setUp({ SpeechTranscription: 'never', EndSpeechSession: new Error('network down') });
    await act(() => failing.view.result.current.startRecording());
    await act(() => failing.view.result.current.stopRecording());
    expect(failing.view.result.current.state).toMatchObject({ isProcessing: false, error: 'Transcription failed' });
  });
});
