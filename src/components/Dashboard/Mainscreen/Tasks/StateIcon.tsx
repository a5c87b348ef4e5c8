import { stateStyle } from '@/hooks/states';

export interface StateIconProps {
  icon?: number | null;
  size?: number;
}

/** The drawn icon of a column: empty, half, filled, checked or cancelled circle. */
export function StateIcon({ icon, size = 16 }: StateIconProps) {
  const { stroke, fill, kind } = stateStyle(icon);
  const c = size / 2;
  const r = c - 1.5;
  return (
    <svg width={size} height={size} viewBox={`0 0 ${size} ${size}`} aria-hidden="true" className="bl-state-icon">
      {kind === 'filled' || kind === 'check' ? (
        <circle cx={c} cy={c} r={r} fill={fill ?? stroke} stroke={stroke} strokeWidth={1.5} />
      ) : (
        <circle cx={c} cy={c} r={r} fill="none" stroke={stroke} strokeWidth={1.5} />
      )}
      {kind === 'half' && <path d={`M ${c} ${c - r} A ${r} ${r} 0 0 1 ${c} ${c + r} Z`} fill={fill ?? stroke} />}
      {kind === 'check' && (
        <path
          d={`M ${c - r * 0.45} ${c} L ${c - r * 0.1} ${c + r * 0.35} L ${c + r * 0.5} ${c - r * 0.35}`}
          fill="none"
          stroke="#fff"
          strokeWidth={1.5}
          strokeLinecap="round"
          strokeLinejoin="round"
        />
      )}
      {kind === 'cancel' && (
        <path
          d={`M ${c - r * 0.4} ${c - r * 0.4} L ${c + r * 0.4} ${c + r * 0.4} M ${c + r * 0.4} ${c - r * 0.4} L ${c - r * 0.4} ${c + r * 0.4}`}
          stroke={stroke}
          strokeWidth={1.5}
          strokeLinecap="round"
        />
      )}
    </svg>
  );
}
