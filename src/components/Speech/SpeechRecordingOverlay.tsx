import { useEffect, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { formatElapsed, METER_BARS, meterBarHeight } from './meter';
import './speech-overlay.css';

export interface SpeechRecordingOverlayProps {
  isRecording: boolean;
  isProcessing: boolean;
  transcript: string;
  segments: string[];
  audioLevel: number;
  onStop: () => void;
  onCancel: () => void;
  showSegments?: boolean;
  className?: string;
}

/** Whole seconds since recording started; back to 0 when it ends. */
function useElapsedSeconds(running: boolean) {
  const [tick, setTick] = useState<{ started: number; now: number } | null>(null);
  useEffect(() => {
    if (!running) return;
    const started = Date.now();
    const update = () => setTick({ started, now: Date.now() });
    const first = setTimeout(update, 0);
    const timer = setInterval(update, 250);
    return () => {
      clearTimeout(first);
      clearInterval(timer);
    };
  }, [running]);
  return running && tick ? Math.floor((tick.now - tick.started) / 1000) : 0;
}

/** The dictation panel: what was heard so far, the level meter, the elapsed time and stop. */
export function SpeechRecordingOverlay({
  isRecording,
  isProcessing,
  transcript,
  segments,
  audioLevel,
  onStop,
  onCancel,
  showSegments = true,
  className,
}: SpeechRecordingOverlayProps) {
  const { t } = useTranslation('global');
  const seconds = useElapsedSeconds(isRecording);
  if (!isRecording && !isProcessing) return null;
  const shownSegments = showSegments ? segments : [];
  return (
    <div className={`bl-speech-overlay${className ? ` ${className}` : ''}`} data-testid="speech-overlay" role="status">
      <button
        type="button"
        className="bl-speech-overlay__close"
        aria-label={t('chat_input.cancel_recording', 'Cancel recording')}
        title={t('chat_input.cancel_recording', 'Cancel recording')}
        onClick={onCancel}
      >
        ×
      </button>
      {isProcessing ? (
        <div className="bl-speech-overlay__processing">
          <span className="bl-speech-overlay__spinner" aria-hidden />
          {t('chat_input.processing', 'Processing...')}
        </div>
      ) : (
        <>
          <div className="bl-speech-overlay__text" data-testid="speech-transcript">
            {shownSegments.length === 0 && !transcript ? (
              <span className="bl-speech-overlay__hint">{t('chat_input.transcribing', 'Transcribing...')}</span>
            ) : (
              <>
                {shownSegments.map((segment, i) => (
                  <p key={i}>{segment}</p>
                ))}
                {transcript && <p className={showSegments ? 'bl-speech-overlay__interim' : undefined}>{transcript}</p>}
              </>
            )}
          </div>
          <div className="bl-speech-overlay__controls">
            <div className="bl-speech-overlay__meter" aria-hidden>
              {Array.from({ length: METER_BARS }, (_, i) => (
                <span key={i} style={{ height: `${meterBarHeight(i, audioLevel)}px` }} />
              ))}
            </div>
            <span className="bl-speech-overlay__time">{formatElapsed(seconds)}</span>
            <button
              type="button"
              className="bl-speech-overlay__stop"
              data-testid="speech-stop"
              aria-label={t('chat_input.stop_recording', 'Stop recording')}
              title={t('chat_input.stop_recording', 'Stop recording')}
              onClick={onStop}
            />
          </div>
        </>
      )}
    </div>
  );
}
