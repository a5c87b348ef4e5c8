import { useEffect, useState } from 'react';
import { IDLE_BARS, SPEAKING_LEVEL, stepBars } from './meeting-grid';

/** Five bars that dance with a participant's voice level and rest when they are quiet. */
export function VoiceMeter({ level }: { level: number }) {
  const speaking = level > SPEAKING_LEVEL;
  const [bars, setBars] = useState<number[]>(IDLE_BARS);
  useEffect(() => {
    if (!speaking) return;
    const timer = setInterval(() => setBars((current) => stepBars(current, level)), 55);
    return () => clearInterval(timer);
  }, [speaking, level]);
  const shown = speaking ? bars : IDLE_BARS;
  return (
    <span className="bl-voice-meter" data-speaking={speaking} data-level={level.toFixed(3)} aria-hidden="true">
      {shown.map((height, i) => (
        <span
          key={i}
          style={{
            height: `${Math.max(speaking ? 0.12 : 0.2, height) * 100}%`,
            opacity: speaking ? 0.55 + 0.45 * height : 0.85,
          }}
        />
      ))}
    </span>
  );
}
